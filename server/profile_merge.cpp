#include "server/profile_merge.h"

namespace voltaro::server {
namespace {

// A member of an object, or null when it has none.
Json memberOf(const Json& object, const std::string& key) {
  const auto it = object.find(key);
  return it == object.end() ? Json() : *it;
}

}  // namespace

Json mergeChanges(const Json& base, const Json& theirs, const Json& ours) {
  if (theirs == base) return ours;
  if (ours == base) return theirs;
  if (!base.is_object() || !theirs.is_object() || !ours.is_object()) return theirs;
  Json merged = theirs;
  for (const auto& [key, value] : ours.items()) {
    // A member the others took out stays out.
    if (!theirs.contains(key) && base.contains(key)) continue;
    merged[key] = mergeChanges(memberOf(base, key), memberOf(theirs, key), value);
  }
  return merged;
}

}  // namespace voltaro::server
