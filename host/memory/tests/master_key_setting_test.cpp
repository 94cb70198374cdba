#include "host/master_key_setting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "memory_fixtures.h"

namespace host {
namespace {

using testing::ScopedEnv;
using testing::TempDir;

// The variable that names the folder holding kivorachat/master-key.
#ifdef _WIN32
constexpr const char* kConfigVariable = "APPDATA";
#else
constexpr const char* kConfigVariable = "XDG_CONFIG_HOME";
#endif

constexpr std::string_view kHexLower = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";

bool key_equals_sequence(const kivora::MasterKey& key) {
  for (std::size_t i = 0; i < kivora::MasterKey::size(); ++i) {
    if (key.data()[i] != i) return false;
  }
  return true;
}

std::string upper(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](char c) { return c >= 'a' && c <= 'f' ? c - 32 : c; });
  return out;
}

TEST(DecodeMasterKey, AcceptsSixtyFourHexDigitsOfEitherCase) {
  for (const std::string& hex : {std::string(kHexLower), upper(kHexLower)}) {
    const auto key = decode_master_key(hex);
    ASSERT_TRUE(key.ok()) << hex;
    EXPECT_TRUE(key_equals_sequence(*key)) << hex;
  }
  const auto mixed = decode_master_key("aBcD" + std::string(60, 'F'));
  ASSERT_TRUE(mixed.ok());
  EXPECT_EQ(mixed->data()[0], 0xab);
  EXPECT_EQ(mixed->data()[1], 0xcd);
  EXPECT_EQ(mixed->data()[31], 0xff);
}

TEST(DecodeMasterKey, RefusesAnythingElseAsNotHex) {
  const std::string cases[] = {
      "",
      std::string(kHexLower.substr(0, 63)),
      std::string(kHexLower) + "0",
      std::string(kHexLower.substr(0, 63)) + "g",
      " " + std::string(kHexLower.substr(1)),
      "0x" + std::string(kHexLower.substr(2)),
      std::string(kHexLower.substr(0, 62)) + "\xC3\xA9",
  };
  for (const auto& hex : cases) {
    const auto key = decode_master_key(hex);
    ASSERT_FALSE(key.ok()) << hex;
    EXPECT_EQ(key.error(), "master-key no es hex") << hex;
  }
}

class LoadMasterKey : public ::testing::Test {
 protected:
  void write_key_file(const std::filesystem::path& config_home, std::string_view contents) {
    testing::write_file(config_home / "kivorachat" / "master-key",
                        {reinterpret_cast<const std::uint8_t*>(contents.data()), contents.size()});
  }

  TempDir dir_;
  std::filesystem::path config_ = dir_.path() / "config";
  std::filesystem::path home_ = dir_.path() / "home";
};

TEST_F(LoadMasterKey, NothingConfiguredIsReportedAsSuch) {
  ScopedEnv key("KIVORA_MASTER_KEY", std::nullopt);
  ScopedEnv config(kConfigVariable, config_.string());
  ScopedEnv home("HOME", home_.string());
  const auto loaded = load_master_key();
  ASSERT_FALSE(loaded.ok());
  EXPECT_EQ(loaded.error(), "master-key no configurada");
}

TEST_F(LoadMasterKey, EnvironmentWinsOverTheFile) {
  write_key_file(config_, std::string(64, 'f'));
  ScopedEnv key("KIVORA_MASTER_KEY", std::string(kHexLower));
  ScopedEnv config(kConfigVariable, config_.string());
  const auto loaded = load_master_key();
  ASSERT_TRUE(loaded.ok()) << loaded.error();
  EXPECT_TRUE(key_equals_sequence(*loaded));
}

TEST_F(LoadMasterKey, FileFirstLineIsUsedWhenTheEnvironmentHasNone) {
  const std::string contents[] = {
      std::string(kHexLower),
      std::string(kHexLower) + "\n",
      std::string(kHexLower) + "\r\nsecond line is ignored\n",
      upper(kHexLower) + "  \n",
  };
  for (const auto& text : contents) {
    write_key_file(config_, text);
    for (const std::optional<std::string>& env : {std::optional<std::string>(), std::optional<std::string>("")}) {
      ScopedEnv key("KIVORA_MASTER_KEY", env);
      ScopedEnv config(kConfigVariable, config_.string());
      const auto loaded = load_master_key();
      ASSERT_TRUE(loaded.ok()) << text << ": " << loaded.error();
      EXPECT_TRUE(key_equals_sequence(*loaded)) << text;
    }
  }
}

#ifndef _WIN32  // the XDG default; Windows has %APPDATA%
TEST_F(LoadMasterKey, ConfigDefaultsToDotConfigUnderHome) {
  write_key_file(home_ / ".config", kHexLower);
  ScopedEnv key("KIVORA_MASTER_KEY", std::nullopt);
  ScopedEnv home("HOME", home_.string());
  for (const std::optional<std::string>& xdg :
       {std::optional<std::string>(), std::optional<std::string>(""), std::optional<std::string>("relative/dir")}) {
    ScopedEnv config("XDG_CONFIG_HOME", xdg);
    const auto loaded = load_master_key();
    ASSERT_TRUE(loaded.ok()) << xdg.value_or("(unset)") << ": " << loaded.error();
    EXPECT_TRUE(key_equals_sequence(*loaded));
  }
}
#endif

TEST_F(LoadMasterKey, BadSettingsFromEitherSourceAreNotHex) {
  {
    ScopedEnv key("KIVORA_MASTER_KEY", std::string(63, 'a'));
    EXPECT_EQ(load_master_key().error(), "master-key no es hex");
  }
  const std::string bad_files[] = {"", "\n" + std::string(kHexLower), std::string(kHexLower.substr(1)) + "z\n",
                                   std::string(4096, 'a')};
  for (const auto& text : bad_files) {
    write_key_file(config_, text);
    ScopedEnv key("KIVORA_MASTER_KEY", std::nullopt);
    ScopedEnv config(kConfigVariable, config_.string());
    const auto loaded = load_master_key();
    ASSERT_FALSE(loaded.ok()) << text.substr(0, 80);
    EXPECT_EQ(loaded.error(), "master-key no es hex") << text.substr(0, 80);
  }
}

}  // namespace
}  // namespace host
