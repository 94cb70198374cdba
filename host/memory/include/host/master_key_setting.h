// The master key setting: KIVORA_MASTER_KEY in the environment, else the first line of
// $XDG_CONFIG_HOME/kivorachat/master-key (XDG default ~/.config). Read and decoded anew on every open;
// the text is held only in wiped fixed buffers and never leaves this unit except as the decoded key.
#pragma once

#include <string_view>

#include "kivora/master_key.h"
#include "kivora/result.h"

namespace host {

inline constexpr std::string_view kMasterKeyMissing = "master-key no configurada";
inline constexpr std::string_view kMasterKeyNotHex = "master-key no es hex";

// 64 hexadecimal characters (either case), high nibble first, into the 32-byte key.
kivora::Result<kivora::MasterKey> decode_master_key(std::string_view hex);

// Finds the setting and decodes it.
kivora::Result<kivora::MasterKey> load_master_key();

}  // namespace host
