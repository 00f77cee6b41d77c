// SPDX-FileCopyrightText: 2026 The Quindle developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The table of keys that the settings reader, the writer, --set and --get all work
// from: each key read into its field, listed in the manual page; and the values --set
// takes, judged as the reader reads them.

#include "core/setting_keys.h"

#include <gmock/gmock.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "tests/core/settings_fixture.h"

namespace quindle::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

std::string ReadWhole(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// A value of the key's kind that is not what the reader falls back to.
std::string SampleValue(const SettingKey& key) {
    switch (key.kind) {
        case SettingKind::Integer:
            return std::to_string(std::min<int64_t>(key.maximum, 7));
        case SettingKind::ByteCount:
            return "123456";
        case SettingKind::Boolean:
            return key.fallback != 0 ? "0" : "1";
        case SettingKind::UploadUrl:
            return "ftp://host.test:2121/in";
        case SettingKind::FarEnd:
            return "far.test:8642";
        case SettingKind::Family:
            return "6";
        case SettingKind::Text:
        case SettingKind::Password:
            break;
    }
    return "text-of-" + std::string(key.key);
}

// The manual page's ".SS [Section]" block, up to the next heading.
std::string ManualSection(const std::string& page, std::string_view section) {
    const std::string heading = ".SS \"[" + std::string(section) + "]\"\n";
    const size_t begin = page.find(heading);
    if (begin == std::string::npos) {
        return {};
    }
    const size_t end = page.find("\n.S", begin + heading.size());
    return page.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

// Every key of the table is read from the file into its field, and the manual page
// lists it in its section.
class SettingKeysFileTest : public SettingsFileTest {};

TEST_F(SettingKeysFileTest, EveryKeyIsReadFromTheFileAndInTheManualPage) {
    const std::string page = ReadWhole(QUINDLE_SOURCE_DIR "/dist/quindle.ini.5");
    std::string text;
    std::string_view section;
    for (const SettingKey& key : SettingKeys()) {
        if (key.section != section) {
            section = key.section;
            text += "[" + std::string(section) + "]\n";
        }
        text += std::string(key.key) + "=" + SampleValue(key) + "\n";
        EXPECT_THAT(ManualSection(page, key.section),
                    HasSubstr("\n.B " + std::string(key.key) + "\n"))
            << SettingName(key) << " is not in dist/quindle.ini.5";
    }
    WriteText(Path(), text);
    const WindowPosition position = Read();
    for (const SettingKey& key : SettingKeys()) {
        EXPECT_EQ(SettingText(key, settings, position), SampleValue(key)) << SettingName(key);
    }
}

TEST(SettingKeysTest, NamesMatchWithoutRegardToCaseAndSectionsApart) {
    const SettingKey* download = FindSettingKey("download.dotest");
    const SettingKey* upload = FindSettingKey("UPLOAD.DoTest");
    ASSERT_NE(download, nullptr);
    ASSERT_NE(upload, nullptr);
    EXPECT_EQ(SettingName(*download), "Download.DoTest");
    EXPECT_EQ(SettingName(*upload), "Upload.DoTest");
    for (const char* unknown : {"DoTest", "Misc.DoTest", "Misc.", ".MaxKbps", "Misc.MaxKbps "}) {
        EXPECT_EQ(FindSettingKey(unknown), nullptr) << unknown;
    }
}

struct ValueCase {
    const char* key;
    const char* value;
    bool accepted;
};

TEST(SettingKeysTest, ValuesAreJudgedAsTheReaderReadsThem) {
    const ValueCase cases[] = {
        {"Misc.MaxTestTime", "20", true},
        {"Misc.MaxTestTime", "$14", true},
        {"Misc.MaxTestTime", "0x14", true},
        {"Misc.MaxTestTime", "", false},
        {"Misc.MaxTestTime", "20s", false},
        {"Misc.MaxTestTime", "-1", false},
        {"Misc.MaxTestTime", "2147483648", false},
        {"Upload.FTPPort", "65535", true},
        {"Upload.FTPPort", "65536", false},
        {"Misc.Connections", "32", true},
        {"Misc.Connections", "33", false},
        {"Program.XPos", "-40", true},
        {"Download.DownloadFileSize", "5000000000", true},
        {"Download.DownloadFileSize", "-1", false},
        {"Download.DoTest", "1", true},
        {"Download.DoTest", "yes", false},
        {"Download.DoTest", "2", false},
        {"Upload.FTPHost", "ftp.example", true},
        {"Upload.FTPHost", "two\nlines", false},
        {"Upload.FTPHost", " padded", false},
        {"Upload.FTPPass", " blanks kept ", true},
        {"Upload.FTPPass", "two\rlines", false},
        {"Upload.UploadURL", "", true},
        {"Upload.UploadURL", "sftp://127.0.0.1:2222/up/", true},
        {"Upload.UploadURL", "gopher://127.0.0.1/", false},
        {"Upload.UploadURL", "ftp://127.0.0.1:0/", false},
        {"Misc.FarEnd", "", true},
        {"Misc.FarEnd", "192.168.1.20:8642", true},
        {"Misc.FarEnd", "https://far.example/.well-known/nq", true},
        {"Misc.FarEnd", "ftp://far.example/", false},
        {"Misc.FarEnd", "far.example:99999", false},
    };
    for (const ValueCase& c : cases) {
        const SettingKey* key = FindSettingKey(c.key);
        ASSERT_NE(key, nullptr) << c.key;
        EXPECT_EQ(!SettingValueProblem(*key, c.value), c.accepted) << c.key << "=" << c.value;
    }
    EXPECT_TRUE(SettingValueProblem(*FindSettingKey("Misc.MaxTestTime"), "x"));
    EXPECT_TRUE(SettingValueProblem(*FindSettingKey("Upload.FTPDir"), std::string(2048, 'a')));
}

// What --set writes reads back through the reader as the value set, for every key.
TEST_F(SettingsFileTest, EveryKeyWrittenByNameReadsBackAsSet) {
    std::vector<SettingValue> values;
    std::vector<std::string> expected;
    for (const SettingKey& key : SettingKeys()) {
        std::string value = "text-" + std::string(key.key);
        switch (key.kind) {
            case SettingKind::Integer:
                value = key.maximum > 100 ? "$42" : "7";
                break;
            case SettingKind::ByteCount:
                value = "5000000000";
                break;
            case SettingKind::Boolean:
                value = key.section == "Misc" ? "0" : "1";  // the Misc ones are on by default
                break;
            case SettingKind::UploadUrl:
                value = "https://127.0.0.1:8443/up";
                break;
            case SettingKind::FarEnd:
                value = "127.0.0.1:8642";
                break;
            default:
                break;
        }
        values.push_back({&key, value});
        expected.push_back(value == "$42" ? "66" : value);
    }
    ASSERT_EQ(File().WriteValues(values), PasswordWrite::Saved);
    const WindowPosition position = Read();
    for (size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(SettingText(*values[i].key, settings, position), expected[i])
            << SettingName(*values[i].key);
    }
    EXPECT_THAT(ReadWhole(Path()), Not(HasSubstr("text-FTPPass")));  // protected
}

// Only the lines of the values set change; a new key goes to the end of its section,
// a new section to the end; comments, unknown keys, blank lines and CRLF stay; a
// password typed in the clear is protected on the way.
TEST_F(SettingsFileTest, WritingByNameKeepsEveryOtherByte) {
    const std::string before =
        "; mine\r\n[Download]\r\nDownloadFileURL = http://a/\r\nFoo=bar\r\n\r\n"
        "[Upload]\r\nFTPPass=typed\r\n\r\n";
    WriteText(Path(), before);
    ASSERT_EQ(File().WriteValues({{FindSettingKey("download.downloadfileurl"), "http://b/"},
                                  {FindSettingKey("Download.DoTest"), "1"},
                                  {FindSettingKey("Misc.MaxTestTime"), "20"}}),
              PasswordWrite::Saved);
    const std::string after = ReadWhole(Path());
    const size_t pass = after.find("FTPPass=");
    ASSERT_NE(pass, std::string::npos);
    const size_t passEnd = after.find("\r\n", pass);
    EXPECT_TRUE(protector->IsProtected(after.substr(pass + 8, passEnd - pass - 8)));
    EXPECT_EQ(after.substr(0, pass) + "FTPPass=typed" + after.substr(passEnd),
              "; mine\r\n[Download]\r\nDownloadFileURL = http://b/\r\nFoo=bar\r\nDoTest=1\r\n"
              "\r\n[Upload]\r\nFTPPass=typed\r\n\r\n[Misc]\r\nMaxTestTime=20\r\n");
    Read();
    EXPECT_EQ(settings.FTPPass, "typed");
}

// Without a usable key a password given by name is not written, and nothing else is.
TEST_F(SettingsFileTest, PasswordByNameWithoutAKeyWritesNothing) {
    WriteText(Path(), "[Misc]\nMaxTestTime=5\n");
    ASSERT_EQ(::mkdir(dir.File("data").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(dir.File("data/quindle").c_str(), 0700), 0);
    WriteText(dir.File("data/quindle/secret.key"), "not a key");
    ::chmod(dir.File("data/quindle/secret.key").c_str(), 0644);  // open to others: unused
    EXPECT_EQ(File().WriteValues({{FindSettingKey("Misc.MaxTestTime"), "9"},
                                  {FindSettingKey("Upload.FTPPass"), "secret"}}),
              PasswordWrite::LeftOut);
    EXPECT_EQ(ReadWhole(Path()), "[Misc]\nMaxTestTime=5\n");
}

}  // namespace
}  // namespace quindle::test
