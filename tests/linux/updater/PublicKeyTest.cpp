#include <linux/updater/AddressPolicy.h>
#include <linux/updater/PublicKey.h>

#include <tests/linux/updater/support/TestReleases.h>

#include <QUrl>

#include <gtest/gtest.h>

namespace orrivane {
namespace {

TEST(PublicKey, acceptsWhatItsOwnerSignedAndNothingElse) {
    const auto key = PublicKey::fromBase64(testKeys().publicKey);
    ASSERT_TRUE(key);
    const auto signature = *sign("message", testKeys().secretKey);
    EXPECT_TRUE(key->verifies("message", signature));
    EXPECT_FALSE(key->verifies("message!", signature));
    EXPECT_FALSE(key->verifies("", signature));
    EXPECT_FALSE(key->verifies("message", *sign("message", foreignKeys().secretKey)));
    EXPECT_FALSE(key->verifies("message", signature + " "));
    EXPECT_FALSE(key->verifies("message", signature.substr(4)));
    EXPECT_FALSE(key->verifies("message", ""));
}

// RFC 8032, section 7.1, test 1.
TEST(PublicKey, agreesWithTheStandardsOwnExamples) {
    const auto first = PublicKey::fromBase64("11qYAYKxCrfVS/7TyWQHOg7hcvPapiMlrwIaaPcHURo=");
    ASSERT_TRUE(first);
    const std::string signature = "5VZDAMNgrHKQhuLMgG6CioSHfx645dl02HPgZSJJAVVfuIIVkKM7rMYeOXAc+bRr"
                                  "0lv18FlbviRlUUFDjnoQCw==";
    EXPECT_TRUE(first->verifies("", signature));
    EXPECT_FALSE(first->verifies("r", signature));
}

TEST(PublicKey, isThirtyTwoBytesOfBase64) {
    for (const char* text :
         {"", "AAAA", "not base64 at all", "11qYAYKxCrfVS/7TyWQHOg7hcvPapiMlrwIaaPcHUR",
          "11qYAYKxCrfVS/7TyWQHOg7hcvPapiMlrwIaaPcHURo=AAAA"})
        EXPECT_FALSE(PublicKey::fromBase64(text)) << text;
}

TEST(AddressPolicy, onlySecureAddressesAreAskedUnlessTheMachineItselfIsMeant) {
    const auto secure = [](const char* text) { return isSecureAddress(QUrl(QString(text))); };
    EXPECT_TRUE(secure("https://example.org/feed.xml"));
    for (const char* text :
         {"http://example.org/", "https://user:word@example.org/", "file:///etc",
          "ftp://example.org/", "https:///feed", "", "//example.org", "http://127.0.0.1/"})
        EXPECT_FALSE(secure(text)) << text;
    const auto local = [](const char* text) {
        return isSecureOrLoopbackAddress(QUrl(QString(text)));
    };
    EXPECT_TRUE(local("http://127.0.0.1:8080/feed"));
    EXPECT_TRUE(local("http://127.255.0.1/"));
    EXPECT_TRUE(local("http://[::1]/feed"));
    EXPECT_TRUE(local("https://example.org/"));
    for (const char* text :
         {"http://localhost/", "http://10.0.0.1/", "http://128.0.0.1/", "http://0.0.0.0/",
          "http://127.0.0.1.example.org/", "http://[::2]/", "http://[2001:db8::1]/",
          "http://[::ffff:10.0.0.1]/", "file://127.0.0.1/etc"})
        EXPECT_FALSE(local(text)) << text;
}

} // namespace
} // namespace orrivane
