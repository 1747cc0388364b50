/*
 * Holds the game's texts in one static table and finds them by key. Init fills the table, Get
 * scans it for the key and remembers the index in count, and TextIn picks the column for the
 * current language. Init has to run before the first Get, because an empty table turns every
 * lookup into a miss.
 */
#include "game/app/lang.h"

#include "engine/core/log.h"
#include "game/app/data_manager.h"

namespace grimzel {

// The texts are kept exactly as they were first shipped, odd spellings and trailing blanks
// included: players and screenshots know them this way.
void Lang::Init() {
  // Assigning a whole new vector makes a repeated Init harmless to the contents, but it ends the
  // life of the old entries and of references into them. Designated initialisers must follow the
  // order of the struct's fields: ID, en, fr, es, ge.
  lang = std::vector<Language>{
      {.ID = "OS001", .en = "Music", .fr = "Musiques", .es = "Musica", .ge = "Musik"},
      {.ID = "OS002",
       .en = "Sound effects",
       .fr = "Effets sonores",
       .es = "Efectos sonoros",
       .ge = "Soundeffekte"},
      {.ID = "OS004", .en = "Credits", .fr = "Crédits", .es = "Créditos", .ge = "Kredite"},
      {.ID = "OS005",
       .en = "A game by",
       .fr = "Un jeu de",
       .es = "Un juego de",
       .ge = "Ein Spiel von"},
      {.ID = "OS006", .en = "English", .fr = "Français", .es = "Español", .ge = "Deutsch"},
      {.ID = "OS007", .en = "SOON", .fr = "BIENTÔT", .es = "PRONTO", .ge = "BALD"},
      {.ID = "GS001",
       .en = "You will lose all of your changes.\nGo back?",
       .fr = "Tu vas perdre tous tes changements.\nRevenir en arrière ?",
       .es = "Perderas todos tus cambios.\nSeguir? ",
       .ge = "Sie werden alle Ihre Änderungen verlieren.\nFortsetzen? "},
      {.ID = "GS003",
       .en = "Please wait...",
       .fr = "Patientez s'il vous plait...",
       .es = "Por favor espera...",
       .ge = "Warten Sie mal..."},
      {.ID = "GS004",
       .en = "Loading...",
       .fr = "Chargement...",
       .es = "Cargando...",
       .ge = "Wird geladen..."},
      {.ID = "GS013",
       .en = "You like the game ?",
       .fr = "Vous aimez notre jeu ?",
       .es = "¿Te gusta el juego?",
       .ge = "Du magst das Spiel?"},
      {.ID = "GS014",
       .en = "No thanks",
       .fr = "Non merci",
       .es = "No, gracias",
       .ge = "Nein, danke"},
      // The parental gate before the store page.
      {.ID = "PG001",
       .en = "Ask a grown-up",
       .fr = "Demande à un adulte",
       .es = "Pregunta a un adulto",
       .ge = "Frag einen Erwachsenen"},
      {.ID = "PG002",
       .en = "Hold the lock for three seconds to open the store.",
       .fr = "Maintenez le cadenas trois secondes pour ouvrir la boutique.",
       .es = "Mantén pulsado el candado tres segundos para abrir la tienda.",
       .ge = "Halten Sie das Schloss drei Sekunden lang, um den Store zu öffnen."},
      {.ID = "GS016",
       .en = "We need to acess your phone in order to take a picture, please accept the next "
             "request.",
       .fr = "Nous avons besoins d'accéder au téléphone, acceptez la prochaine requête s'il vous "
             "plait.",
       .es = "Necesitamos acceder a su teléfono para tomar una foto, acepte la próxima "
             "solicitud.",
       .ge = "Wir benötigen Zugriff auf Ihre Telefon, um ein Bild aufzunehmen. Bitte akzeptieren "
             "Sie die nächste Anfrage."},
  };
}

// Returns a reference into the entry, so it lasts only as long as the entry does; Get hands out a
// copy instead.
const std::string& Lang::TextIn(const Language& entry, LangToChoose language) {
  switch (language) {
    case LangToChoose::Spanish:
      return entry.es;
    case LangToChoose::French:
      return entry.fr;
    case LangToChoose::German:
      return entry.ge;
    default:
      return entry.en;  // English, and any value a later release may have stored
  }
}

std::string Lang::Get(std::string_view key) {
  bool found = false;
  // The scan does not stop at a match, so if two entries shared an ID the later one would win.
  // With the table above, "GS004" sets count to 8.
  for (size_t i = 0; i < lang.size(); ++i) {
    if (lang[i].ID == key) {
      count = static_cast<int32_t>(i);
      found = true;
    }
  }
  // An unknown key would otherwise show whatever text the previous lookup found, which hides
  // the mistake; the key itself on screen points straight at it.
  if (!found) {
    // A miss leaves count at the last entry found, so found, not count, has to decide whether
    // there is a text to return.
    gz::Log::Warning("Lang.Get: no text for the key \"" + std::string(key) +
                     "\"; the key is shown instead (is it spelled as in the table, and has "
                     "Lang::Init() run?)");
    return std::string(key);
  }
  // count was set by this very call, so it is a valid index here.
  return TextIn(lang[static_cast<size_t>(count)], DataManager::Language);
}

}  // namespace grimzel
