#pragma once
// A roster's alive-or-not entries sorted by x, so that the many nearest-alive choices of a frame
// look at the entries near each source instead of the whole roster.
//
// NearestAlive gives exactly what Targeting::NearestEntityAlive gives over the same roster: the
// nearest alive entity by squared 3D distance, ties to the earlier entry, and the squared
// distance (FLT_MAX with none). The sorted copy of the positions is made again on the first
// query after Invalidate (the roster's entries changed) or after a listed entity's world
// position may have moved (Transform::WatchedMoves), so in a fight it is made about once per
// physics step. Liveness is read at each query, so health changes need no new copy.
// Allocates only when the roster outgrows the copy. A copy made again after moves alone starts
// from the last order, which a step changes little, and sorts it by insertion.
#include <cstdint>
#include <span>
#include <vector>

#include "combat/Entity.h"
#include "engine/core/Ref.h"

class RosterIndex {
public:
    // Call whenever the roster's entries change (added, removed, cleared).
    void Invalidate() { _valid = false; }

    // `roster` is the roster this index stands for (the same span on every call).
    engine::Ref<Entity> NearestAlive(const Entity& source, std::span<const engine::Ref<Entity>> roster,
                                     float& distance) const;
    // The same choice as its entry in `roster` (nullptr with none).
    const engine::Ref<Entity>* NearestAliveEntry(const Entity& source,
                                                 std::span<const engine::Ref<Entity>> roster,
                                                 float& distance) const;

private:
    struct Entry {
        float x, y, z;
        uint32_t order;  // index in the roster
    };
    void Rebuild(std::span<const engine::Ref<Entity>> roster) const;
    // The last copy's entries with their positions read again, those gone dropped; false when
    // an entity left out for a non-finite position may have to come back.
    bool Refresh(std::span<const engine::Ref<Entity>> roster) const;
    // The entry of a listed entity, which is watched for moves: false for a destroyed one, and
    // for one whose x is not finite (it is left out).
    bool Read(const engine::Ref<Entity>& listed, uint32_t order, Entry& out) const;

    // Smaller rosters are walked whole: sorting them costs more than it saves.
    static constexpr size_t SORTED_FROM = 24;

    mutable std::vector<Entry> _entries;  // finite positions, by x then order
    mutable const engine::Ref<Entity>* _builtFor = nullptr;
    mutable size_t _builtSize = 0;
    mutable uint64_t _builtMoves = 0;
    mutable bool _valid = false;
    mutable bool _leftOut = false;  // the copy left out a live entity for its position
};
