// The message of a save that failed at exit: the whole path, the reason the user can act on, the
// system's error code where there is one, in Windows-1252.
#include <gtest/gtest.h>

#include <string>

#include "app/save_failure.h"

namespace {

TEST(SaveFailureText, NamesThePathTheReasonAndTheErrorInWindows1252) {
  const std::string path = "C:\\Cockpit\\Ombrivo-ADF\\Ombrivo.ini";
  struct Case {
    SettingsFileFault fault;
    uint32_t error;
    const char* reason;
    const char* code;  // empty: none said
  } cases[] = {
      {SettingsFileFault::ReadOnly, 0, "le fichier est en lecture seule", ""},
      {SettingsFileFault::NotAllowed, 5, "Windows refuse l'\xE9" "criture dans ce dossier", " (erreur Windows 5)"},
      {SettingsFileFault::HeldByAnother, 32, "un autre programme a ce fichier ouvert", " (erreur Windows 32)"},
      {SettingsFileFault::NoSideName, 0, "les noms de fichier provisoires \xE0 c\xF4t\xE9 de lui sont tous pris", ""},
      {SettingsFileFault::DiskFull, 112, "le disque est plein", " (erreur Windows 112)"},
      {SettingsFileFault::Other, 1117, "erreur inattendue", " (erreur Windows 1117)"},
  };
  for (const Case& c : cases) {
    const std::string text = SaveFailureText(path, {c.fault, c.error});
    SCOPED_TRACE(text);
    EXPECT_NE(text.find("\r\n" + path + "\r\n"), std::string::npos);
    EXPECT_NE(text.find(std::string("Raison : ") + c.reason), std::string::npos);
    EXPECT_EQ(text.find("(erreur") != std::string::npos, *c.code != '\0');
    if (*c.code) {
      EXPECT_NE(text.find(c.code), std::string::npos);
    }
    EXPECT_NE(text.find("R\xE9" "essayer ?"), std::string::npos);
    // Single bytes only: no UTF-8 lead byte (0xC3 starts every accented letter there).
    EXPECT_EQ(text.find('\xC3'), std::string::npos);
  }
}

}  // namespace
