#include "combat/RosterIndex.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "combat/Targeting.h"
#include "engine/core/Transform.h"

namespace {

bool Finite(const engine::Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

bool RosterIndex::Read(const engine::Ref<Entity>& listed, uint32_t order, Entry& out) const {
    Entity* e = listed.TryGet();
    if (!e) return false;
    e->transform().WatchPosition();
    const engine::Vector3 p = e->transform().position();
    // A non-finite x cannot be sorted, and its squared distance is never below FLT_MAX.
    if (!std::isfinite(p.x)) {
        _leftOut = true;
        return false;
    }
    out = {p.x, p.y, p.z, order};
    return true;
}

bool RosterIndex::Refresh(std::span<const engine::Ref<Entity>> roster) const {
    if (_leftOut) return false;
    size_t kept = 0;
    // A destroyed entity never comes back.
    for (const Entry& entry : _entries)
        if (Entry e; Read(roster[entry.order], entry.order, e)) _entries[kept++] = e;
    _entries.resize(kept);
    return true;
}

void RosterIndex::Rebuild(std::span<const engine::Ref<Entity>> roster) const {
    // (x, order) orders the entries totally, so any sort gives the one same order.
    auto before = [](const Entry& a, const Entry& b) {
        return a.x < b.x || (a.x == b.x && a.order < b.order);
    };
    const bool moved = _valid && _builtFor == roster.data() && _builtSize == roster.size();
    if (moved && Refresh(roster)) {
        // Nearly in order: insertion, unless the moves shuffled it, then the general sort.
        const size_t budget = 8 * _entries.size();
        size_t shifts = 0;
        for (size_t i = 1; i < _entries.size() && shifts <= budget; ++i) {
            const Entry entry = _entries[i];
            size_t j = i;
            for (; j > 0 && before(entry, _entries[j - 1]); --j) _entries[j] = _entries[j - 1];
            _entries[j] = entry;
            shifts += i - j;
        }
        if (shifts > budget) std::sort(_entries.begin(), _entries.end(), before);
    } else {
        _entries.clear();
        _leftOut = false;
        // A destroyed entity never comes back; a dead one may be healed, so it stays listed.
        for (size_t i = 0; i < roster.size(); ++i)
            if (Entry e; Read(roster[i], static_cast<uint32_t>(i), e)) _entries.push_back(e);
        std::sort(_entries.begin(), _entries.end(), before);
    }
    _builtFor = roster.data();
    _builtSize = roster.size();
    _builtMoves = engine::Transform::WatchedMoves();
    _valid = true;
}

engine::Ref<Entity> RosterIndex::NearestAlive(const Entity& source,
                                              std::span<const engine::Ref<Entity>> roster,
                                              float& distance) const {
    const engine::Ref<Entity>* entry = NearestAliveEntry(source, roster, distance);
    return entry ? *entry : engine::Ref<Entity>();
}

const engine::Ref<Entity>* RosterIndex::NearestAliveEntry(const Entity& source,
                                                          std::span<const engine::Ref<Entity>> roster,
                                                          float& distance) const {
    const engine::Vector3 from = source.transform().position();
    if (roster.size() < SORTED_FROM || !Finite(from))
        return Targeting::NearestEntryAlive(source, roster, distance);
    if (!_valid || _builtFor != roster.data() || _builtSize != roster.size() ||
        _builtMoves != engine::Transform::WatchedMoves())
        Rebuild(roster);

    distance = std::numeric_limits<float>::max();
    const Entry* best = nullptr;
    // The lexicographic minimum of (squared distance, order) is what the plain scan keeps.
    auto consider = [&](const Entry& entry) {
        const float sq = Targeting::SquaredDistance(engine::Vector3(entry.x, entry.y, entry.z), from);
        if (!(sq < distance || (best && sq == distance && entry.order < best->order))) return;
        const Entity* e = roster[entry.order].TryGet();
        if (!e || !e->IsAlive()) return;
        distance = sq;
        best = &entry;
    };
    // The squared distance is never below dx * dx, so a side ends where dx * dx passes the best;
    // an entry at exactly the best may still tie and is looked at.
    // A source is mostly beyond one end of its enemies' entries: those ends need no search.
    auto split = _entries.begin();
    if (!_entries.empty() && _entries.front().x < from.x)
        split = _entries.back().x < from.x
                    ? _entries.end()
                    : std::lower_bound(_entries.begin() + 1, _entries.end() - 1, from.x,
                                       [](const Entry& e, float x) { return e.x < x; });
    auto right = split;
    auto left = split;
    bool rightOpen = right != _entries.end(), leftOpen = left != _entries.begin();
    while (rightOpen || leftOpen) {
        if (rightOpen) {
            const float dx = right->x - from.x;
            if (dx * dx > distance)
                rightOpen = false;
            else {
                consider(*right);
                rightOpen = ++right != _entries.end();
            }
        }
        if (leftOpen) {
            const float dx = (left - 1)->x - from.x;
            if (dx * dx > distance)
                leftOpen = false;
            else {
                consider(*--left);
                leftOpen = left != _entries.begin();
            }
        }
    }
    return best ? &roster[best->order] : nullptr;
}
