#pragma once
// Environment variables set for a while: each one's old value (or absence) comes back when
// this object goes. Not for threads that read the environment meanwhile.
#include <map>
#include <optional>
#include <string>

namespace dropfort::test {

class ScopedEnv {
public:
    ScopedEnv() = default;
    ScopedEnv(const std::string& name, const std::optional<std::string>& value) { Set(name, value); }
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

    // Sets `name` to `value`; nullopt unsets it.
    void Set(const std::string& name, const std::optional<std::string>& value);
    // The same; nullptr unsets it.
    void Set(const std::string& name, const char* value) {
        Set(name, value ? std::optional<std::string>(value) : std::nullopt);
    }

private:
    std::map<std::string, std::optional<std::string>> _saved;  // the values before the first Set
};

}  // namespace dropfort::test
