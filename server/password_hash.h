#pragma once

#include <string>

namespace voltaro::server {

// Account passwords as Argon2id hashes in libsodium's self-describing text form (algorithm,
// limits and salt travel with the hash, so stronger limits later still read old hashes).
std::string hashPassword(const std::string& password);
bool passwordMatches(const std::string& storedHash, const std::string& password);
// Spends the same effort as a real check, for a user name that has no account: a failed sign-in
// then takes as long for an unknown name as for a wrong password.
void spendPasswordCheckEffort(const std::string& password);

}  // namespace voltaro::server
