/*
 * Decodes form bodies into named values and encodes single values for sending. decodeForm cuts the
 * body into pairs while it is still encoded and decodes each side afterwards, so an escaped "&" or
 * "=" stays part of the text. One broken pair refuses the whole body.
 */
#include "server/form.h"

#include "server/values.h"

namespace server {

namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> decodeComponent(std::string_view in) {
  std::string out;
  out.reserve(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) {
    char c = in[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%') {
      // Two characters must follow the "%": "%41" becomes "A", while "%4" is refused.
      if (i + 2 >= in.size()) return std::nullopt;
      int hi = hexValue(in[i + 1]);
      int lo = hexValue(in[i + 2]);
      if (hi < 0 || lo < 0) return std::nullopt;
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else {
      out += c;
    }
  }
  // Checked only after decoding, because one character may span several escapes, as in "%C3%A9".
  if (!isValidUtf8(out)) return std::nullopt;
  return out;
}

}  // namespace

std::optional<FormFields> decodeForm(std::string_view body) {
  FormFields form;
  std::size_t start = 0;
  while (start <= body.size()) {
    std::size_t end = body.find('&', start);
    if (end == std::string_view::npos) end = body.size();
    std::string_view pair = body.substr(start, end - start);
    start = end + 1;
    // Doubled or trailing "&" signs are skipped, and an empty body gives an empty form.
    if (pair.empty()) continue;
    std::size_t eq = pair.find('=');
    auto name = decodeComponent(pair.substr(0, eq));
    // A pair without "=" is a name with an empty value.
    auto value = decodeComponent(eq == std::string_view::npos ? std::string_view{} : pair.substr(eq + 1));
    if (!name || !value) return std::nullopt;
    // Names are compared decoded, so "a=1&%61=2" repeats "a" and is refused.
    if (!form.values.emplace(std::move(*name), std::move(*value)).second) return std::nullopt;
  }
  return form;
}

std::string encodeFormValue(std::string_view value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Unsigned, so that bytes from 0x80 up shift to an index between 0 and 15.
  for (unsigned char c : value) {
    bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                 c == '.' || c == '_' || c == '~';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

bool isFormContentType(std::string_view contentType) {
  std::string_view media = contentType.substr(0, contentType.find(';'));
  media = trimBlanks(media);
  return foldName(media) == "application/x-www-form-urlencoded";
}

}  // namespace server
