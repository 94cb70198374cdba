#include "book_texts.h"

#include <array>
#include <cstdio>

namespace book {
namespace {

// The chat's own words for what it shows, so that the book reads as the chat does.
constexpr BookTexts kSpanish{
    "Índice", "Participantes", "editado", "Se eliminó este mensaje.", "Eliminaste este mensaje.",
    "Esperando este mensaje. Esto puede tomar tiempo.", "Multimedia no incluida en la exportación",
    "Archivo no encontrado:", "no se pudo mostrar", "Foto", "Sticker", "Nota de voz", "Vídeo",
    "Contacto", "Archivo", "Foto de visualización única", "Vídeo de visualización única",
    "Mensaje de voz de visualización única", "Archivo de visualización única", "Encuesta", "1 voto", "votos",
    "Ubicación", "Llamada de voz", "Videollamada", "Llamada de voz perdida", "Videollamada perdida",
    "Llamada de voz grupal", "Videollamada grupal", "Llamada de voz grupal perdida", "Videollamada grupal perdida"};

constexpr BookTexts kEnglish{
    "Contents", "Participants", "edited", "This message was deleted", "You deleted this message",
    "Waiting for this message. This may take a while.", "Media not included in the export", "File not found:",
    "could not be shown", "Photo", "Sticker", "Voice message", "Video", "Contact", "File",
    "View once photo", "View once video", "View once voice message", "View once media", "Poll", "1 vote", "votes",
    "Location", "Voice call", "Video call", "Missed voice call", "Missed video call", "Group voice call",
    "Group video call", "Missed group voice call", "Missed group video call"};

constexpr std::array<std::string_view, 12> kMonthsEs{"enero", "febrero", "marzo",      "abril",   "mayo",
                                                     "junio", "julio",   "agosto",     "septiembre", "octubre",
                                                     "noviembre", "diciembre"};
constexpr std::array<std::string_view, 12> kMonthsEn{"January", "February", "March",     "April",   "May",
                                                     "June",    "July",     "August",    "September", "October",
                                                     "November", "December"};

int number_at(std::string_view text, std::size_t at, std::size_t length) {
  int value = 0;
  for (std::size_t i = at; i < at + length && i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

std::string_view month_name(Language lang, int month) {
  if (month < 1 || month > 12) return "?";
  return lang == Language::es ? kMonthsEs[month - 1] : kMonthsEn[month - 1];
}

}  // namespace

const BookTexts& texts_for(Language lang) { return lang == Language::es ? kSpanish : kEnglish; }

std::string month_title(Language lang, std::string_view month) {
  const std::string year(month.substr(0, 4));
  const auto name = month_name(lang, number_at(month, 5, 2));
  if (lang == Language::es) return std::string(name) + " de " + year;
  return std::string(name) + " " + year;
}

std::string day_title(Language lang, std::string_view day) {
  const int number = number_at(day, 8, 2);
  const std::string year(day.substr(0, 4));
  const auto name = month_name(lang, number_at(day, 5, 2));
  if (lang == Language::es) return std::to_string(number) + " de " + std::string(name) + " de " + year;
  return std::to_string(number) + " " + std::string(name) + " " + year;
}

std::string period_title(Language lang, std::string_view first_month, std::string_view last_month) {
  if (first_month == last_month) return month_title(lang, first_month);
  return month_title(lang, first_month) + " – " + month_title(lang, last_month);
}

std::string duration_text(double seconds) {
  const long total = seconds > 0 ? static_cast<long>(seconds + 0.5) : 0;
  char buffer[32];
  if (total >= 3600) {
    std::snprintf(buffer, sizeof buffer, "%ld:%02ld:%02ld", total / 3600, (total / 60) % 60, total % 60);
  } else {
    std::snprintf(buffer, sizeof buffer, "%ld:%02ld", total / 60, total % 60);
  }
  return buffer;
}

}  // namespace book
