/*
 * Builds the whole PDF in memory and writes it in one go, because the cross-reference table needs
 * the byte offset of each object. The text lines become a content stream first, then the numbered
 * objects are appended while their offsets are noted, and the table and trailer come last.
 */
#include "pdf_file.h"

#include <cstdio>
#include <fstream>

namespace demo {
namespace {

// A PDF literal string: parentheses and backslashes escaped, bytes above 0x7E as octal escapes.
std::string pdf_string(const std::string& text) {
  std::string out = "(";
  for (const char c : text) {
    // char may be signed, so the byte is compared and printed as unsigned: 0xED becomes \355.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '(' || c == ')' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte > 0x7E) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\%03o", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + ")";
}

}  // namespace

bool write_text_pdf(const std::string& path, const std::vector<std::string>& lines) {
  std::string content = "BT\n/F1 16 Tf\n50 360 Td\n20 TL\n";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The title's T* has already moved down 20; this adds 16 more, so the second line starts at y
    // = 324, 36 below the title at 360.
    if (i == 1) content += "/F1 11 Tf\n16 TL\nT*\n";
    content += pdf_string(lines[i]) + " Tj\nT*\n";
  }
  content += "ET\n";

  // Object numbers are the array index plus one, and references such as 4 0 R rely on this order.
  const std::string objects[] = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] /Resources << /Font << /F1 5 0 R >> >> "
      "/Contents 4 0 R >>",
      "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
  };
  std::string pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
  std::string xref = "xref\n0 6\n0000000000 65535 f \n";
  for (std::size_t i = 0; i < std::size(objects); ++i) {
    char entry[24];
    // Taken before the object is appended, so it is the object's own offset: 15 for the first.
    // Each entry must be exactly 20 bytes, including the space before the newline.
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", pdf.size());
    xref += entry;
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const std::size_t xref_at = pdf.size();
  pdf += xref + "trailer\n<< /Size 6 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref_at) + "\n%%EOF\n";

  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(pdf.data(), static_cast<std::streamsize>(pdf.size()));
  return static_cast<bool>(file);
}

}  // namespace demo
