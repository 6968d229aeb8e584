// Damage in a configuration file: every copy with one byte changed either fails to load, loads
// marked as damaged, or shows exactly the settings of the original.

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/BoundValues.h"
#include "common/TempDir.h"
#include "device/Kx2Fixture.h"

namespace {

using Damage = Kx2Fixture;

std::string Values(const ui::Component& window) {
  std::string all;
  for (const BoundValue& v : BoundValues(window)) all += v.name + "=" + v.value + "\n";
  return all;
}

TEST_F(Damage, NoCopyWithOneByteChangedIsTakenForGood) {
  Type("EditStationName", "Pump Station 7");
  Type("EditDinName0", "Level");
  Type("EditPhoneNumber0", "+420603123456");
  Type("EditOnMsg", "Power on");
  Click("CheckDinMessLH0");
  TempDir dir;
  const std::string path = dir / "unit.eep";
  ASSERT_TRUE(Image().saveToFile(path));
  std::ifstream file(path, std::ios::binary);
  const std::string original(std::istreambuf_iterator<char>(file), {});
  const std::string shown = Values(Main());
  Image().messageBox = [](const std::string&, unsigned) { return ui::IDOK; };

  int failed = 0, damaged = 0, same = 0;
  for (size_t at = 0; at < original.size(); ++at) {
    for (const uint8_t flip : {0x01, 0x80}) {
      std::string copy = original;
      copy[at] = static_cast<char>(copy[at] ^ flip);
      std::istringstream in(copy);
      if (!Image().loadFromFile(in)) {
        ++failed;
        continue;
      }
      Settle();
      if (Image().configDamaged()) {
        ++damaged;
        continue;
      }
      ASSERT_EQ(Values(Main()), shown) << "byte " << at << " ^ " << int(flip);
      ++same;
    }
  }
  // Most copies change a setting; the file's checksum is what tells them apart.
  EXPECT_GT(damaged, failed);
  EXPECT_EQ(failed + damaged + same, static_cast<int>(2 * original.size()));

  // A header changed within a file of an earlier version (no checksum of its own) is caught by
  // the header's checksum; the deliberately wrong form of "write bad CRC" is named, not damage.
  std::string old = original;
  old[8] = old[9] = 0;
  struct Case {
    uint8_t add;
    VConfigByteArray::Checksums expected;
  };
  for (const Case& c : {Case{0x00, VConfigByteArray::Checksums::Matched},
                        Case{0x01, VConfigByteArray::Checksums::Damaged},
                        Case{0x7F, VConfigByteArray::Checksums::DeliberatelyWrong}}) {
    std::string copy = old;
    copy[14 + 28] = static_cast<char>(copy[14 + 28] + c.add);  // the header's checksum
    std::istringstream in(copy);
    ASSERT_TRUE(Image().loadFromFile(in));
    EXPECT_EQ(Image().checksums(), c.expected) << int(c.add);
  }
}

}  // namespace
