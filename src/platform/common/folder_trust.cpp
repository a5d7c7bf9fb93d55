/*
 * Judges a folder from its stat alone and changes nothing on disk; a Loose verdict carries the
 * mode for the caller to apply. groupFacts gathers both kinds of membership, isPrivateGroup
 * reduces them to one answer, and judgeFolder needs that answer only when the group write bit is
 * set.
 */
#include "platform/common/folder_trust.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>

#include <algorithm>

namespace platform::trust {

GroupFacts groupFacts(gid_t group) {
  GroupFacts facts;
  const ::group* gr = ::getgrgid(group);
  if (gr == nullptr) return facts;
  facts.known = true;
  // Copied as strings, since later group lookups may overwrite getgrgid's storage.
  for (char** m = gr->gr_mem; m != nullptr && *m != nullptr; ++m) facts.members.emplace_back(*m);
  // Being someone's own group makes them a member without being listed.
  ::setpwent();
  while (const passwd* pw = ::getpwent())
    if (pw->pw_gid == group) facts.primaryOf.push_back(pw->pw_uid);
  ::endpwent();
  return facts;
}

bool isPrivateGroup(const GroupFacts& group, uid_t owner, const std::string& ownerName) {
  // An unknown group counts as shared, so its write bit gets closed.
  if (!group.known) return false;
  const bool othersListed = std::any_of(group.members.begin(), group.members.end(),
                                        [&](const std::string& m) { return m != ownerName; });
  const bool othersOwn = std::any_of(group.primaryOf.begin(), group.primaryOf.end(),
                                     [&](uid_t u) { return u != owner; });
  // Without this, a group with no members at all would pass as private.
  const bool ownerIn =
      std::find(group.members.begin(), group.members.end(), ownerName) != group.members.end() ||
      std::find(group.primaryOf.begin(), group.primaryOf.end(), owner) != group.primaryOf.end();
  return ownerIn && !othersListed && !othersOwn;
}

Judgement judgeFolder(const struct stat& st, const GroupFacts& group, uid_t player,
                      const std::string& playerName) {
  if (!S_ISDIR(st.st_mode)) return {Verdict::Refused, "not a folder", 0};
  if (st.st_uid != player) return {Verdict::Refused, "it belongs to another user", 0};
  mode_t open = 0;
  if (st.st_mode & S_IWOTH) open |= S_IWOTH;
  if ((st.st_mode & S_IWGRP) && !isPrivateGroup(group, player, playerName)) open |= S_IWGRP;
  if (open == 0) return {Verdict::Trusted, "", 0};
  const char* who = (open & S_IWOTH) ? "other users could write into it"
                                     : "users of its group could write into it";
  // 07777 drops the file type but keeps setgid and sticky: 02777 becomes 02775 with a private
  // group, 02755 with a shared one.
  return {Verdict::Loose, who, static_cast<mode_t>(st.st_mode & 07777 & ~open)};
}

}  // namespace platform::trust
