// The connection doctor against a made-up system: a device folder, group data and processes of
// the test's own making, so no root and no real serial port are needed.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Record.h"
#include "cli/Doctor.h"
#include "cli/FlatJson.h"
#include "common/FakePortSystem.h"

namespace {

namespace fs = std::filesystem;

// Each test gets a fresh FakePortSystem, so its made-up devices, group file and processes start
// from the base state and never leak between tests.
struct Doctor : ::testing::Test, FakePortSystem {
  // Returns the doctor's verdict (true only when nothing stands in the way) with everything it
  // printed; an empty list lets the doctor find ports in the device folder itself.
  std::pair<bool, std::string> Run(const std::vector<std::string>& ports = {}) {
    std::ostringstream out;
    const bool clear = cli::RunDoctor(env, ports, out);
    return {clear, out.str()};
  }
};

TEST_F(Doctor, APortOfAGroupTheUserIsNotInGetsTheCommandThatAddsThem) {
  const std::string port = Device("ttyUSB0", 0660);
  auto [clear, text] = Run();
  EXPECT_FALSE(clear);
  EXPECT_NE(text.find(port + ": technik cannot open it (mode 0660, group dialout)"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("sudo usermod -aG dialout technik"), std::string::npos) << text;

  // Added to the group but not logged in again: the group data knows, the session does not.
  WriteGroups("someone,technik");
  std::tie(clear, text) = Run({port});
  EXPECT_FALSE(clear);
  EXPECT_NE(text.find("is in the group dialout, but this session started before"),
            std::string::npos)
      << text;
  // The group file already lists technik, so advising usermod again would be wrong.
  EXPECT_EQ(text.find("usermod"), std::string::npos);

  // Logged in again: nothing stands in the way.
  env.groups.push_back(fileGroup);
  std::tie(clear, text) = Run({port});
  EXPECT_TRUE(clear) << text;
  EXPECT_EQ(text, port + ": ok\nnothing stands in the way\n");
}

TEST_F(Doctor, ClosedPortsMissingPortsAndTheProgramsThatGetInTheWay) {
  const std::string closed = Device("ttyACM0", 0600);
  // The user is in the group, but mode 0600 gives the group no access, so joining a group cannot
  // help and no usermod line may appear.
  env.groups.push_back(fileGroup);
  auto [clear, text] = Run();
  EXPECT_FALSE(clear);
  EXPECT_NE(text.find("not open to its group"), std::string::npos) << text;
  EXPECT_EQ(text.find("usermod"), std::string::npos);

  std::tie(clear, text) = Run({dir / "dev/ttyUSB9"});
  EXPECT_FALSE(clear);
  EXPECT_NE(text.find("ttyUSB9: does not exist"), std::string::npos);

  // Mode 0666 opens the port to anyone, leaving only the interfering programs to report.
  chmod(closed.c_str(), 0666);
  Process(812, "ModemManager");
  // An empty file at the one listed brltty path is enough to count as installed.
  std::ofstream(dir / "brltty") << "";
  std::tie(clear, text) = Run();
  EXPECT_FALSE(clear);
  EXPECT_NE(text.find(closed + ": ok"), std::string::npos) << text;
  EXPECT_NE(text.find("ModemManager is running"), std::string::npos) << text;
  EXPECT_NE(text.find("sudo systemctl stop ModemManager"), std::string::npos);
  EXPECT_NE(text.find("brltty is installed"), std::string::npos);
  EXPECT_NE(text.find("sudo apt remove brltty"), std::string::npos);

  fs::remove_all(dir / "proc/812");
  fs::remove(dir / "brltty");
  fs::remove(closed);
  std::tie(clear, text) = Run();
  // With no device left, the verdict is still false.
  EXPECT_FALSE(clear);  // nothing to connect to
  EXPECT_NE(text.find("no serial ports found"), std::string::npos);
}

TEST(FlatJson, ReadsWhatShowPrintsAndRefusesEverythingElse) {
  // The escapes cover quote, backslash, newline, a two-byte code point and a surrogate pair, which
  // must come out as one four-byte UTF-8 sequence.
  const auto m = cli::ParseFlatJson(
      "{\n  \"A\": \"x\\\"y\\\\z\\n\\u010d\\ud83d\\ude00/\",\n  \"B\": true,\"C\":false, "
      "\"D\": \"Čerpadlo\"\n}\n");
  ASSERT_EQ(m.size(), 4u);
  EXPECT_EQ(m[0].name, "A");
  EXPECT_EQ(m[0].value, "x\"y\\z\nč\xF0\x9F\x98\x80/");
  EXPECT_FALSE(m[0].isBool);
  EXPECT_TRUE(m[1].isBool);
  // Booleans are stored as "1" and "0" and marked isBool.
  EXPECT_EQ(m[1].value, "1");
  EXPECT_EQ(m[2].value, "0");
  EXPECT_EQ(m[3].value, "Čerpadlo");
  EXPECT_TRUE(cli::ParseFlatJson(" {} ").empty());
  // Refused: non-string values, trailing text or comma, duplicate names, a lone surrogate, unknown
  // escapes, invalid UTF-8, unterminated strings, a missing colon and raw control characters.
  for (const char* bad : {"", "[]", "{\"A\": 1}", "{\"A\": null}", "{\"A\": {}}",
                          "{\"A\": \"x\"} x", "{\"A\": \"x\", }", "{\"A\": \"x\", \"A\": \"y\"}",
                          "{\"A\": \"\\ud83d\"}", "{\"A\": \"\\q\"}", "{\"A\": \"\xC8\"}",
                          "{\"A\": \"x", "{\"A\" \"x\"}", "{\"A\": \"a\tb\"}"})
    EXPECT_THROW(cli::ParseFlatJson(bad), cli::JsonError) << bad;
}

TEST(Record, FieldsAreQuotedWhereCsvNeedsItAndTheTimeIsUtc) {
  RecordLine l{"/dev/ttyUSB0", "KX2", "1.8", "8192", "Vrt, \"A\"", "write", "ok", "Line1\nLine2"};
  // Time 0 gives the epoch; fields with commas, quotes or line breaks are quoted, inner quotes
  // doubled.
  EXPECT_EQ(RecordText(l, 0),
            "1970-01-01T00:00:00Z,/dev/ttyUSB0,KX2,1.8,8192,\"Vrt, \"\"A\"\"\",write,ok,"
            "\"Line1\nLine2\"");
  std::string error;
  // An unwritable path returns false and fills in the error text.
  EXPECT_FALSE(AppendRecord("/nonexistent-dir/r.csv", l, error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
