// Which groups count as the player's own, and what becomes of a folder by
// its owner and mode.
#include "platform/common/folder_trust.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

namespace {

using platform::trust::GroupFacts;
using platform::trust::Verdict;

// The user id and name are passed in as plain values, so no such account has to exist on the
// machine.
constexpr uid_t kPlayer = 1000;
const std::string kName = "ada";

TEST(PrivateGroup, HoldsThePlayerAndNobodyElse) {
  struct Case {
    const char* what;
    GroupFacts group;
    bool isPrivate;
  };
  // A group holds whether the system knows it, the names listed as members, and the ids of users
  // whose own group it is. The player must appear in at least one of the two lists, and nobody
  // else in either.
  const Case cases[] = {
      {"the player's own group, nobody listed", {true, {}, {kPlayer}}, true},
      {"listed as its one member", {true, {kName}, {}}, true},
      {"both", {true, {kName}, {kPlayer}}, true},
      {"unknown to the system", {false, {}, {kPlayer}}, false},
      {"nobody in it", {true, {}, {}}, false},
      {"another member listed", {true, {kName, "eve"}, {kPlayer}}, false},
      {"another user's own group too", {true, {}, {kPlayer, 1001}}, false},
      {"someone else's group only", {true, {"eve"}, {1001}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(platform::trust::isPrivateGroup(c.group, kPlayer, kName), c.isPrivate);
  }
}

TEST(JudgeFolder, RefusesOnlyWhatIsNotThePlayersAndClosesWhatOthersCouldWrite) {
  const GroupFacts own{true, {}, {kPlayer}};
  const GroupFacts shared{true, {kName, "eve"}, {kPlayer}};
  struct Case {
    const char* what;
    mode_t mode;
    uid_t owner;
    // A reference, so own and shared must outlive the table.
    const GroupFacts& group;
    Verdict verdict;
    mode_t tightened;
  };
  // Tightening removes only write bits that others could use: 0777 becomes 0775 when the group is
  // the player's alone, 0755 when it is shared, and 01757 keeps its sticky bit as 01755. A wrong
  // owner or a non-folder is refused whatever the mode.
  const Case cases[] = {
      {"private", S_IFDIR | 0700, kPlayer, shared, Verdict::Trusted, 0},
      {"readable by all", S_IFDIR | 0755, kPlayer, shared, Verdict::Trusted, 0},
      {"group-writable, own group", S_IFDIR | 0775, kPlayer, own, Verdict::Trusted, 0},
      {"group-writable, shared group", S_IFDIR | 0775, kPlayer, shared, Verdict::Loose, 0755},
      {"writable by all, own group", S_IFDIR | 0777, kPlayer, own, Verdict::Loose, 0775},
      {"writable by all, shared group", S_IFDIR | 0777, kPlayer, shared, Verdict::Loose, 0755},
      {"sticky and open", S_IFDIR | 01757, kPlayer, own, Verdict::Loose, 01755},
      {"another user's", S_IFDIR | 0700, kPlayer + 1, own, Verdict::Refused, 0},
      {"another user's, open", S_IFDIR | 0777, kPlayer + 1, own, Verdict::Refused, 0},
      {"a file", S_IFREG | 0600, kPlayer, own, Verdict::Refused, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Zeroed, then given only a mode and an owner; the group facts come in separately.
    struct stat st {};
    st.st_mode = c.mode;
    st.st_uid = c.owner;
    const auto j = platform::trust::judgeFolder(st, c.group, kPlayer, kName);
    EXPECT_EQ(j.verdict, c.verdict);
    // The reason is empty exactly when the folder is trusted.
    EXPECT_EQ(j.verdict == Verdict::Trusted, j.reason.empty());
    // The 0 in the other rows is not compared.
    if (c.verdict == Verdict::Loose) {
      EXPECT_EQ(j.tightened, c.tightened);
    }
  }
}

}  // namespace
