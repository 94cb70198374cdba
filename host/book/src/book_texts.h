// The book's own words in Spanish and English: headings, labels of media and events, dates.
#pragma once

#include <string>
#include <string_view>

#include "book/book_options.h"

namespace book {

struct BookTexts {
  std::string_view contents;        // "Índice"
  std::string_view participants;    // "Participantes"
  std::string_view edited;          // "editado"
  std::string_view deleted;         // "Se eliminó este mensaje."
  std::string_view deleted_own;     // "Eliminaste este mensaje."
  std::string_view waiting;         // "Esperando el mensaje"
  std::string_view media_omitted;   // "Multimedia no incluida en la exportación"
  std::string_view file_missing;    // "Archivo no encontrado:"
  std::string_view unreadable;      // "no se pudo mostrar"
  std::string_view photo;
  std::string_view sticker;
  std::string_view voice_note;
  std::string_view video;
  std::string_view contact;
  std::string_view file;
  std::string_view view_once_photo;
  std::string_view view_once_video;
  std::string_view view_once_audio;
  std::string_view view_once_other;
  std::string_view poll;
  std::string_view votes_one;       // "1 voto"
  std::string_view votes_many;      // "votos", after the number
  std::string_view location;
  std::string_view voice_call;
  std::string_view video_call;
  std::string_view missed_voice_call;
  std::string_view missed_video_call;
  std::string_view group_voice_call;
  std::string_view group_video_call;
  std::string_view missed_group_voice_call;
  std::string_view missed_group_video_call;
};

const BookTexts& texts_for(Language lang);

// "junio de 2022" / "June 2022" for a "YYYY-MM" text.
std::string month_title(Language lang, std::string_view month);
// "12 de junio de 2022" / "12 June 2022" for a "YYYY-MM-DD" text.
std::string day_title(Language lang, std::string_view day);
// "junio de 2022 – agosto de 2023", or one month when both are the same.
std::string period_title(Language lang, std::string_view first_month, std::string_view last_month);
// "1:05" or "1:02:05" for a length in seconds.
std::string duration_text(double seconds);

}  // namespace book
