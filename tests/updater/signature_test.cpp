/*
 * Checks update signatures. verify_update_signature must accept only a signature that sign_update
 * made over the exact file bytes, version text and feed address, checked with the matching public
 * key. decode_signature must take raw or base64 forms. Output of the publisher's signing script
 * must verify, and file_sha256_hex must hash a file but give nothing for a missing path or a
 * folder.
 */
#include <gtest/gtest.h>

#include "core/process.h"
#include "test_support.h"
#include "updater/signature.h"

using namespace lumora::updater;
using lumora::test::TempDir;
using lumora::test::TestKey;
using lumora::test::write_file;

namespace {

// The feed address that every signature in this file is made over.
constexpr const char* kFeed = "https://oppdatering.example/lumora/version.json";

}  // namespace

// The signature binds the file's bytes to one version on one feed: anything else is refused,
// so an older signed installer cannot be offered as a newer version.
TEST(Signature, CoversTheFileTheVersionAndTheFeed) {
  TempDir d;
  TestKey key, other;
  const auto file = d.path() / "setup.run";
  const std::string content = "#!/bin/sh\necho hei\n";
  write_file(file, content);
  // sign_update mixes the version and the feed into what is signed, unlike sign further down,
  // which signs the bytes alone.
  const std::string sig = key.sign_update(content, "1.2.77", kFeed);
  EXPECT_TRUE(verify_update_signature(file, sig, "1.2.77", kFeed, key.public_hex()));

  struct Case {
    const char* name;
    std::string signature, version, feed, key;
  };
  // Most cases change one input of the valid call above. The smuggled-line and empty-version cases
  // are signed consistently and must still fail, so the version text is also checked for its form.
  const Case cases[] = {
      {"replayed as a newer version", sig, "9.9.12", kFeed, key.public_hex()},
      {"same version written otherwise", sig, "v1.2.77", kFeed, key.public_hex()},
      {"offered on another feed", sig, "1.2.77", "https://andre.example/lumora/version.json", key.public_hex()},
      {"another key", sig, "1.2.77", kFeed, other.public_hex()},
      {"no key", sig, "1.2.77", kFeed, ""},
      {"malformed key", sig, "1.2.77", kFeed, std::string(64, 'z')},
      {"cut signature", sig.substr(1), "1.2.77", kFeed, key.public_hex()},
      {"signature over the bare file", key.sign(content), "1.2.77", kFeed, key.public_hex()},
      {"a second line smuggled into the version", key.sign_update(content, "1.2.77\nfeed=x", kFeed),
       "1.2.77\nfeed=x", kFeed, key.public_hex()},
      {"empty version", key.sign_update(content, "", kFeed), "", kFeed, key.public_hex()},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(verify_update_signature(file, c.signature, c.version, c.feed, c.key)) << c.name;
  }
  // A missing path and a folder are both refused rather than verified.
  EXPECT_FALSE(verify_update_signature(d.path() / "missing", sig, "1.2.77", kFeed, key.public_hex()));
  EXPECT_FALSE(verify_update_signature(d.path(), sig, "1.2.77", kFeed, key.public_hex()));

  // One appended space changes the bytes and breaks the signature. An empty file signed as such
  // still verifies, so zero length is not an error in itself.
  write_file(file, content + " ");
  EXPECT_FALSE(verify_update_signature(file, sig, "1.2.77", kFeed, key.public_hex()));
  write_file(file, "");
  EXPECT_TRUE(verify_update_signature(file, key.sign_update("", "1.2.77", kFeed), "1.2.77", kFeed, key.public_hex()));
}

TEST(Signature, RawOrBase64Files) {
  TestKey key;
  const std::string raw = key.sign("x");
  // A raw signature passes through unchanged. A base64 one is decoded, with white space around it
  // ignored.
  EXPECT_EQ(decode_signature(raw), raw);
  EXPECT_EQ(decode_signature(TestKey::base64(raw)), raw);
  EXPECT_EQ(decode_signature("  " + TestKey::base64(raw) + "\n"), raw);
  // Dropping one byte before encoding makes the signature refused.
  EXPECT_EQ(decode_signature(TestKey::base64(raw.substr(0, 63))), std::nullopt);
  EXPECT_EQ(decode_signature("not a signature"), std::nullopt);
  EXPECT_EQ(decode_signature(""), std::nullopt);
}

// The publisher signs with scripts/sign-update.sh (openssl); its output must verify here, and
// its public-key form is what the build takes.
TEST(Signature, SignedWithThePublishersScript) {
  TempDir d;
  // Runs a command, reports any failure through EXPECT without stopping the test, and returns its
  // standard output or an empty string.
  const auto run = [](std::vector<std::string> argv) {
    lumora::ProcessSpec desc;
    desc.argv = std::move(argv);
    desc.capture_stdout = true;
    desc.capture_stderr = true;
    auto r = lumora::system_process_runner().run(desc);
    EXPECT_TRUE(r.ok() && r.value().success()) << (r.ok() ? r.value().err : r.error());
    return r.ok() ? r.value().out : std::string();
  };
  const std::string script = std::string(LUMORA_SOURCE_DIR) + "/scripts/sign-update.sh";
  const std::string key = (d.path() / "priv.pem").string();
  const std::string file = (d.path() / "lumora-setup-1.2.77.run").string();
  write_file(file, "#!/bin/sh\necho hei\n");
  run({"openssl", "genpkey", "-algorithm", "ed25519", "-out", key});
  // The script writes its signature beside the file as file + ".sig", which is read below.
  run({"bash", script, file, "1.2.77", kFeed, key});
  // With --public-key the script prints the public key as hex. The size check expects 64
  // characters once the trailing newlines are stripped.
  std::string hex = run({"bash", script, "--public-key", key});
  while (!hex.empty() && hex.back() == '\n') hex.pop_back();
  ASSERT_EQ(hex.size(), 64u);
  auto sig = decode_signature(lumora::test::read_file(file + ".sig").value_or(""));
  ASSERT_TRUE(sig);
  EXPECT_TRUE(verify_update_signature(file, *sig, "1.2.77", kFeed, hex));
  // The same signature offered for a version one higher is refused.
  EXPECT_FALSE(verify_update_signature(file, *sig, "1.2.78", kFeed, hex));
}

TEST(Signature, FileHash) {
  TempDir d;
  write_file(d.path() / "abc", "abc");
  EXPECT_EQ(file_sha256_hex(d.path() / "abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(file_sha256_hex(d.path() / "missing"), std::nullopt);
  EXPECT_EQ(file_sha256_hex(d.path()), std::nullopt);
}
