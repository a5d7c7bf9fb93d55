// Inside the file services: whether a folder may hold the player's files.
// Debian gives every user a group of their own, and under its umask 002
// folders come out group-writable; that group is as private as the user, so
// such a folder is trusted as OpenSSH on Debian trusts it.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <vector>

namespace platform::trust {

// What the system's account databases say about one group.
struct GroupFacts {
  bool known = false;                // the group exists
  std::vector<std::string> members;  // listed as members
  std::vector<uid_t> primaryOf;      // users whose own group it is
};
GroupFacts groupFacts(gid_t group);

// The owner is in the group and nobody else is, neither listed nor by
// having it as their own group.
bool isPrivateGroup(const GroupFacts& group, uid_t owner, const std::string& ownerName);

enum class Verdict {
  Trusted,  // the player's, and nobody else may write into it
  Loose,    // the player's, but others may write into it: to be tightened
  Refused,  // not the player's to use
};
struct Judgement {
  Verdict verdict = Verdict::Refused;
  std::string reason;    // why it is loose or refused
  mode_t tightened = 0;  // Loose: the mode that leaves only the player writing
};
// A folder's stat and its group's facts (only asked for when the group may
// write), judged for the player.
Judgement judgeFolder(const struct stat& st, const GroupFacts& group, uid_t player,
                      const std::string& playerName);

}  // namespace platform::trust
