/*
 * Checks container decryption by building files in memory, damaging some of them, and comparing
 * either the joined payload or the exact error text. The error texts pin the order of the checks:
 * header size, magic, version, unwrapping the data key, then the frames one after another up to
 * FINAL. Many cases change bytes at fixed offsets, so they depend on the layout: magic at 0,
 * version at 4, a reserved byte at 5, nonce and wrapped key at 6-77, stream header at 78-101,
 * frames from 102. Each frame is a 4-byte length and a body 17 bytes longer than its text.
 */
#include "kivora/container.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kivora/packer.h"

namespace kivora {
namespace {

using packer::ContainerBuilder;
using packer::kTagFinal;
using packer::kTagMessage;
using packer::kTagPush;
using packer::kTagRekey;
using packer::text;

const MasterKey kKey = packer::test_key(1);

std::string error_of(const Bytes& file, const MasterKey& key = kKey) {
  auto r = decrypt_container(file, key);
  return r.ok() ? std::string("<ok>") : r.error();
}

// A failure is recorded but not fatal, since gtest's ASSERT macros cannot be used in a function
// that returns a value. The caller then gets an empty payload, so an empty result alone does not
// prove success.
Bytes payload_of(const Bytes& file) {
  auto r = decrypt_container(file, kKey);
  EXPECT_TRUE(r.ok()) << r.error();
  return r.ok() ? r.value() : Bytes{};
}

// At 102 bytes this is the shortest file that passes the size check; one byte less is reported as
// a truncated header.
Bytes header_only() { return ContainerBuilder(kKey).take(); }

// Without a tag, push() makes a MESSAGE frame. The size is 102 + (4 + 6 + 17) + (4 + 5 + 17) = 155
// bytes, and the flipped-bit cases rely on these exact texts.
Bytes two_frames() { return ContainerBuilder(kKey).push(text("hello ")).push(text("world"), kTagFinal).take(); }

TEST(DecryptContainer, RoundTripsPayloadsOfManyShapes) {
  Bytes big(300'000);
  // i * 131 alone repeats every 256 bytes, which would make all 4096-byte pieces alike. The i >> 9
  // term shifts the pattern every 512 bytes, so swapped or lost neighbouring pieces change the
  // result.
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::uint8_t>(i * 131 + (i >> 9));
  // 7 does not divide 300,000 and leaves one byte over, 4096 leaves 992, and 1 << 20 is larger
  // than the whole payload.
  for (std::size_t frame : {std::size_t{1}, std::size_t{7}, std::size_t{4096}, std::size_t{1} << 20}) {
    SCOPED_TRACE(frame);
    EXPECT_EQ(payload_of(packer::seal(big, kKey, frame)), big);
  }
  EXPECT_EQ(payload_of(packer::seal(Bytes{}, kKey)), Bytes{});
}

TEST(DecryptContainer, JoinsMessagePushAndRekeyFramesUpToFinal) {
  // The empty PUSH frame adds nothing and does not end the stream. The raw bytes after FINAL are
  // no valid frame, so reading on past FINAL would not give "abcde".
  const Bytes file = ContainerBuilder(kKey)
                         .push(text("a"), kTagMessage)
                         .push(text(""), kTagPush)
                         .push(text("bc"), kTagRekey)
                         .push(text("d"), kTagMessage)
                         .push(text("e"), kTagFinal)
                         .raw(text("anything after FINAL is never read \x01\x02"))
                         .take();
  EXPECT_EQ(payload_of(file), text("abcde"));
}

TEST(DecryptContainer, LoneEmptyFinalFrameGivesEmptyPayload) {
  const Bytes file = ContainerBuilder(kKey).push(text(""), kTagFinal).take();
  // The body of an empty frame is just the 17 bytes of overhead, so the file has 102 + 21 = 123
  // bytes. An empty payload is a success here, unlike a file with no frames at all.
  ASSERT_EQ(file.size(), packer::kHeaderSize + 4 + 17);
  const auto r = decrypt_container(file, kKey);
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_TRUE(r->empty());
}

TEST(DecryptContainer, ReservedByteIsIgnored) {
  for (int reserved : {0, 1, 0x7f, 0xff}) {
    Bytes file = two_frames();
    // Byte 5 lies between the version and the key nonce; no value of it may affect the result.
    file[5] = static_cast<std::uint8_t>(reserved);
    EXPECT_EQ(payload_of(file), text("hello world")) << reserved;
  }
}

// The file is built when the case runs, not when the table is made; message is compared in full.
struct Case {
  const char* name;
  std::function<Bytes()> make;
  std::string message;
};

// Takes its own copy of the file, changes it and returns it, so a case can be written as one
// expression.
Bytes with(Bytes file, const std::function<void(Bytes&)>& change) {
  change(file);
  return file;
}

std::vector<Case> failure_cases() {
  // XOR with 1 toggles the lowest bit, so the byte is certain to differ whatever it held.
  auto flip = [](std::size_t at) { return [at](Bytes& f) { f[at] ^= 0x01; }; };
  std::vector<Case> cases = {
      {"empty file", [] { return Bytes{}; }, "archivo truncado (header)"},
      {"101 bytes starting with the magic", [] { return with(two_frames(), [](Bytes& f) { f.resize(101); }); },
       "archivo truncado (header)"},
      {"wrong magic", [] { return with(two_frames(), [](Bytes& f) { f[0] = 'k'; }); }, "no es un .kivora (magic)"},
      {"wrong magic and version 2 reports the magic",
       [] { return with(two_frames(), [](Bytes& f) { f[3] = 'B', f[4] = 2; }); }, "no es un .kivora (magic)"},
      {"version 0", [] { return with(two_frames(), [](Bytes& f) { f[4] = 0; }); }, "blobVersion 0 no soportada"},
      {"version 2", [] { return with(two_frames(), [](Bytes& f) { f[4] = 2; }); }, "blobVersion 2 no soportada"},
      {"version 255", [] { return with(two_frames(), [](Bytes& f) { f[4] = 255; }); },
       "blobVersion 255 no soportada"},
      {"version checked before the key", [] { return with(header_only(), [](Bytes& f) { f[4] = 9, f[40] ^= 1; }); },
       "blobVersion 9 no soportada"},
      {"wrong master key", [] { return ContainerBuilder(packer::test_key(2)).push(text("x"), kTagFinal).take(); },
       "llave incorrecta o archivo corrupto"},
      {"exactly the header", header_only, "stream incompleto (sin TAG_FINAL)"},
      {"last frame is a MESSAGE", [] { return ContainerBuilder(kKey).push(text("x")).take(); },
       "stream incompleto (sin TAG_FINAL)"},
      {"last frame is a REKEY", [] { return ContainerBuilder(kKey).push(text("x"), kTagRekey).take(); },
       "stream incompleto (sin TAG_FINAL)"},
      {"one byte after a frame", [] { return ContainerBuilder(kKey).push(text("x")).raw(Bytes{0}).take(); },
       "framing corrupto"},
      {"three bytes after a frame", [] { return ContainerBuilder(kKey).push(text("x")).raw(Bytes{0, 0, 0}).take(); },
       "framing corrupto"},
      {"length runs past the end", [] { return ContainerBuilder(kKey).frame(40, Bytes(39)).take(); },
       "truncado (chunk)"},
      {"length 2^32-1", [] { return ContainerBuilder(kKey).frame(0xffffffffu, Bytes(64)).take(); },
       "truncado (chunk)"},
      {"last real frame cut short",
       [] { return with(two_frames(), [](Bytes& f) { f.pop_back(); }); }, "truncado (chunk)"},
      {"frame of length 0", [] { return ContainerBuilder(kKey).frame(0, {}).take(); }, "descifrado falló (chunk)"},
      {"frame of length 16", [] { return ContainerBuilder(kKey).frame(16, Bytes(16)).take(); },
       "descifrado falló (chunk)"},
      {"frame of length 17 of garbage", [] { return ContainerBuilder(kKey).frame(17, Bytes(17, 7)).take(); },
       "descifrado falló (chunk)"},
      {"frames swapped",
       [] {
         // The first frame covers bytes 102-124 and the second 125-147. Each is authentic in
         // itself; what the decryption rejects is its place in the stream.
         Bytes f = ContainerBuilder(kKey).push(text("ab")).push(text("cd"), kTagFinal).take();
         // Both frames are 4 + 19 bytes long, so swapping keeps the framing intact.
         std::swap_ranges(f.begin() + 102, f.begin() + 125, f.begin() + 125);
         return f;
       },
       "descifrado falló (chunk)"},
      {"frame repeated",
       [] {
         Bytes f = ContainerBuilder(kKey).push(text("ab")).take();
         // The frame is copied out first, because inserting a vector's own range into itself is
         // undefined behaviour.
         Bytes frame(f.begin() + 102, f.end());
         f.insert(f.end(), frame.begin(), frame.end());
         return f;
       },
       "descifrado falló (chunk)"},
      {"chunk after FINAL-less stream from another file",
       [] {
         // Both files use the same master key, but the second has its own data key, so its frame
         // does not continue this stream.
         Bytes f = ContainerBuilder(kKey).push(text("ab")).take();
         Bytes other = ContainerBuilder(kKey).push(text("cd"), kTagFinal).take();
         f.insert(f.end(), other.begin() + 102, other.end());
         return f;
       },
       "descifrado falló (chunk)"},
      {"authenticated unknown tag", [] { return ContainerBuilder(kKey).push(text("x"), 7).take(); },
       "etiqueta de chunk desconocida (7)"},
      {"unknown tag after good frames",
       [] { return ContainerBuilder(kKey).push(text("x")).push(text("y"), 0x80).take(); },
       "etiqueta de chunk desconocida (128)"},
  };
  // A flipped bit anywhere in the nonce or the wrapped key fails the unwrap; anywhere in the
  // stream header or a chunk it fails the pull.
  for (std::size_t at = 6; at < 78; at += 5) {
    // The offset and flip are captured by value because the closures run after this function has
    // returned.
    cases.push_back({"flipped key bit", [=] { return with(two_frames(), flip(at)); },
                     "llave incorrecta o archivo corrupto"});
  }
  // The loop's steps of 5 end at 76, so the last byte of the wrapped key is added by hand.
  cases.push_back({"flipped key bit", [=] { return with(two_frames(), flip(77)); },
                   "llave incorrecta o archivo corrupto"});
  // two_frames(): stream header 78-101, frame "hello " (length 102-105, body 106-128), frame
  // "world" (length 129-132, body 133-154). Length fields are left alone: their damage is a framing fault.
  const std::size_t end = two_frames().size();
  for (std::size_t at = 78; at < end; at += 3) {
    // With steps of 3 from 78, this leaves out offsets 102, 105, 129 and 132.
    if ((at >= 102 && at < 106) || (at >= 129 && at < 133)) continue;
    cases.push_back({"flipped stream bit", [=] { return with(two_frames(), flip(at)); }, "descifrado falló (chunk)"});
  }
  return cases;
}

TEST(DecryptContainer, FailsWithTheFirstBrokenCheck) {
  // Fatal on purpose: with another layout the flipped bits would land in other fields and the
  // expected messages would mean nothing.
  ASSERT_EQ(two_frames().size(), 155u);  // the layout the flipped-bit cases rely on
  for (const Case& c : failure_cases()) {
    EXPECT_EQ(error_of(c.make()), c.message) << c.name;
  }
}

TEST(DecryptContainer, DataKeyFromAnotherFileDoesNotOpenTheStream) {
  Bytes a = ContainerBuilder(kKey).push(text("a"), kTagFinal).take();
  const Bytes b = ContainerBuilder(kKey).push(text("b"), kTagFinal).take();
  // Moves b's nonce and wrapped key into a. The unwrap succeeds, since both were wrapped under
  // kKey, and the first frame then fails because it was sealed with a's data key.
  std::copy(b.begin() + 6, b.begin() + 78, a.begin() + 6);
  EXPECT_EQ(error_of(a), "descifrado falló (chunk)");
}

}  // namespace
}  // namespace kivora
