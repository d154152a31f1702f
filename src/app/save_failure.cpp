#include "app/save_failure.h"

namespace {

// Windows-1252: 0xE9 e acute, 0xEA e circumflex, 0xE0 a grave, 0xF4 o circumflex. A hex escape runs
// on over every hex digit after it, so a letter a to f after one starts a string of its own.
const char* ReasonOf(SettingsFileFault fault) {
  switch (fault) {
    case SettingsFileFault::ReadOnly:
      return "le fichier est en lecture seule";
    case SettingsFileFault::NotAllowed:
      return "Windows refuse l'\xE9" "criture dans ce dossier ou dans ce fichier";
    case SettingsFileFault::HeldByAnother:
      return "un autre programme a ce fichier ouvert";
    case SettingsFileFault::NoSideName:
      return "les noms de fichier provisoires \xE0 c\xF4t\xE9 de lui sont tous pris";
    case SettingsFileFault::DiskFull:
      return "le disque est plein";
    case SettingsFileFault::None:
    case SettingsFileFault::Other:
      break;
  }
  return "erreur inattendue";
}

}  // namespace

std::string SaveFailureText(const std::string& path, const SettingsFileFailure& failure) {
  std::string text = "Les r\xE9glages n'ont pas pu \xEAtre enregistr\xE9s dans le fichier :\r\n";
  text += path;
  text += "\r\n\r\nRaison : ";
  text += ReasonOf(failure.Fault);
  if (failure.SystemError != 0) text += " (erreur Windows " + std::to_string(failure.SystemError) + ")";
  text += ".\r\n\r\nRien n'a \xE9t\xE9 \xE9" "crit : la place, la taille et le cadre de cette s\xE9" "ance seront "
          "perdus.\r\n\r\nR\xE9" "essayer ? (Sinon Ombrivo se ferme sans enregistrer.)";
  return text;
}
