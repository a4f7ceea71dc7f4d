/*
 * Remembers what a variable held before its first Set and writes that back on destruction. Nullopt
 * stands for an absent variable both in Put and in the saved values.
 */
#include "tests/support/ScopedEnv.h"

#include <cstdlib>

namespace dropfort::test {

namespace {
void Put(const std::string& name, const std::optional<std::string>& value) {
    if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
    else
        ::unsetenv(name.c_str());
}
}  // namespace

void ScopedEnv::Set(const std::string& name, const std::optional<std::string>& value) {
    // Later Sets of the same name must not save again, or the destructor would restore a test's
    // own value.
    if (!_saved.count(name)) {
        const char* old = std::getenv(name.c_str());
        _saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    Put(name, value);
}

ScopedEnv::~ScopedEnv() {
    for (const auto& [name, value] : _saved) Put(name, value);
}

}  // namespace dropfort::test
