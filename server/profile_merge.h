#pragma once

#include "core/records/json_form.h"

namespace voltaro::server {

// A three-way merge of one profile: `ours` is what the automation made of `base` in a pass,
// `theirs` what the database holds now (a device or a request from outside may have written
// meanwhile). Every value the others changed since `base` is theirs; every other one is ours.
// Objects merge member by member; where both changed the same value, the others' change wins
// (the owner's newer word over the automation's older view).
Json mergeChanges(const Json& base, const Json& theirs, const Json& ours);

}  // namespace voltaro::server
