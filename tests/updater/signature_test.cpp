#include <gtest/gtest.h>

#include "core/process.h"
#include "test_support.h"
#include "updater/signature.h"

using namespace lumora::updater;
using lumora::test::TempDir;
using lumora::test::TestKey;
using lumora::test::write_file;

TEST(Signature, VerifiesTheWholeFileUnderTheKey) {
  TempDir d;
  TestKey key, other;
  const auto file = d.path() / "setup";
  const std::string content = "#!/bin/sh\necho hei\n";
  write_file(file, content);
  const std::string sig = key.sign(content);

  EXPECT_TRUE(verify_file_signature(file, sig, key.public_hex()));
  EXPECT_FALSE(verify_file_signature(file, sig, other.public_hex()));
  EXPECT_FALSE(verify_file_signature(file, sig, ""));
  EXPECT_FALSE(verify_file_signature(file, sig, std::string(64, 'z')));
  EXPECT_FALSE(verify_file_signature(file, sig.substr(1), key.public_hex()));
  EXPECT_FALSE(verify_file_signature(d.path() / "missing", sig, key.public_hex()));
  EXPECT_FALSE(verify_file_signature(d.path(), sig, key.public_hex()));

  write_file(file, content + " ");
  EXPECT_FALSE(verify_file_signature(file, sig, key.public_hex()));

  write_file(file, "");
  EXPECT_TRUE(verify_file_signature(file, key.sign(""), key.public_hex()));
}

TEST(Signature, RawOrBase64Files) {
  TestKey key;
  const std::string raw = key.sign("x");
  EXPECT_EQ(decode_signature(raw), raw);
  EXPECT_EQ(decode_signature(TestKey::base64(raw)), raw);
  EXPECT_EQ(decode_signature("  " + TestKey::base64(raw) + "\n"), raw);
  EXPECT_EQ(decode_signature(TestKey::base64(raw.substr(0, 63))), std::nullopt);
  EXPECT_EQ(decode_signature("not a signature"), std::nullopt);
  EXPECT_EQ(decode_signature(""), std::nullopt);
}

// The publisher signs with the openssl tool; its output must verify here.
TEST(Signature, SignedWithTheOpensslTool) {
  TempDir d;
  const auto run = [](std::vector<std::string> argv) {
    lumora::ProcessSpec desc;
    desc.argv = std::move(argv);
    desc.capture_stdout = true;
    auto r = lumora::system_process_runner().run(desc);
    EXPECT_TRUE(r.ok() && r.value().success());
    return r.ok() ? r.value().out : std::string();
  };
  const std::string key = (d.path() / "priv.pem").string();
  const std::string file = (d.path() / "setup").string();
  write_file(file, "#!/bin/sh\necho hei\n");
  run({"openssl", "genpkey", "-algorithm", "ed25519", "-out", key});
  run({"openssl", "pkeyutl", "-sign", "-rawin", "-inkey", key, "-in", file, "-out", file + ".sig"});
  const std::string der = run({"openssl", "pkey", "-in", key, "-pubout", "-outform", "DER"});
  ASSERT_GE(der.size(), 32u);
  std::string hex;
  for (unsigned char c : der.substr(der.size() - 32)) {
    hex += "0123456789abcdef"[c >> 4];
    hex += "0123456789abcdef"[c & 15];
  }
  auto sig = decode_signature(lumora::test::read_file(file + ".sig").value_or(""));
  ASSERT_TRUE(sig);
  EXPECT_TRUE(verify_file_signature(file, *sig, hex));
}
