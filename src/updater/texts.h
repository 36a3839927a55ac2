#pragma once
// Why a check found no usable update, as the update panel shows it. Every reason begins with
// kCheckFailedPrefix, which is how the panel tells a reason from a feed's release notes (the
// record carries it in its notes, the one text it has).

#include <string>
#include <string_view>

namespace lumora::updater {

inline constexpr const char* kCheckFailedPrefix = "Oppdatering feilet: ";

inline std::string check_failed(std::string_view what) { return kCheckFailedPrefix + std::string(what); }

inline std::string no_feed_text() { return check_failed("ingen adresse til oppdateringstjenesten er satt opp."); }
inline std::string feed_not_https_text() {
  return check_failed("adressen til oppdateringstjenesten må begynne med https://.");
}
inline std::string feed_unreachable_text(std::string_view feed) {
  return check_failed("fikk ikke hentet oppdateringsinformasjonen fra " + std::string(feed) + ".");
}
inline std::string feed_invalid_text(std::string_view feed) {
  return check_failed("oppdateringsinformasjonen fra " + std::string(feed) + " er ugyldig.");
}
inline std::string no_key_text() {
  return check_failed("denne utgaven av Lumora har ingen nøkkel til å kontrollere oppdateringer.");
}
inline std::string link_not_https_text(std::string_view version) {
  return check_failed("lenken til installasjonsfilen for v" + std::string(version) + " er ikke https.");
}
inline std::string download_failed_text(std::string_view version) {
  return check_failed("kunne ikke laste ned installasjonsfilen for v" + std::string(version) + ".");
}
inline std::string signature_missing_text(std::string_view version) {
  return check_failed("fant ingen signatur for installasjonsfilen for v" + std::string(version) + ".");
}
inline std::string rejected_installer_text(std::string_view version) {
  return check_failed("installasjonsfilen for v" + std::string(version) +
                      " har ingen gyldig signatur fra Lumora for denne versjonen, og ble forkastet.");
}
inline std::string staging_failed_text(std::string_view version) {
  return check_failed("kunne ikke lagre installasjonsfilen for v" + std::string(version) + ".");
}

}  // namespace lumora::updater
