#pragma once
// A bound on how deeply JSON may nest, checked before a document is built: a body of 100,000
// nested arrays is a few hundred kilobytes, and building or printing it recurses that deep.
#include <string_view>

namespace gamesapi {

// Deeper than any session or settings record.
constexpr int MAX_JSON_DEPTH = 64;

// True when `text` opens more than `limit` arrays or objects inside one another (before any
// syntax error it may have).
bool NestedDeeperThan(std::string_view text, int limit = MAX_JSON_DEPTH);

}  // namespace gamesapi
