/*
 * Escapes bytes of any value for JSON strings, URIs and HTML text. The JSON and HTML writers walk
 * the text with an index and ask utf8Length at each byte from 0x80 up: a valid sequence is copied
 * whole, while a bad byte is replaced alone and the walk goes on at the next one. uriOf works on
 * single bytes and needs no such test.
 */
#include "report/escape.h"

namespace kestravo {

// s must not be empty, as its first byte is read unchecked. The lead byte gives the length and, in
// four cases, a narrower range for the second byte.
size_t utf8Length(std::string_view s) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(0);
  if (c < 0x80) return 1;
  size_t n;
  unsigned char low = 0x80, high = 0xBF;
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    // E0 below A0 would be an overlong form, ED above 9F a surrogate; F0 and F4 below are narrowed
    // likewise, F4 to stay within U+10FFFF.
    if (c == 0xE0) low = 0xA0;
    if (c == 0xED) high = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    if (c == 0xF0) low = 0x90;
    if (c == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // The size is tested first, so that b(1) is never read behind the end.
  if (s.size() < n || b(1) < low || b(1) > high) return 0;
  for (size_t k = 2; k < n; ++k)
    if (b(k) < 0x80 || b(k) > 0xBF) return 0;
  return n;
}

void writeJsonText(OutputBuffer& out, std::string_view s) {
  for (size_t k = 0; k < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[k]);
    if (c == '"' || c == '\\') {
      out.put('\\');
      out.put(static_cast<char>(c));
    } else if (c == '\n') {
      out.write("\\n");
    } else if (c == '\r') {
      out.write("\\r");
    } else if (c == '\t') {
      out.write("\\t");
    } else if (c < 0x20 || c == 0x7F) {
      out.write("\\u00");
      out.put(kHex[c >> 4]);
      out.put(kHex[c & 15]);
    } else if (c >= 0x80) {
      const size_t n = utf8Length(s.substr(k));
      if (n == 0) {
        out.write("\\uFFFD");
        ++k;
      } else {
        out.write(s.substr(k, n));
        k += n;
      }
      // k has already moved past the sequence; the ++k below would skip a byte more.
      continue;
    } else {
      out.put(static_cast<char>(c));
    }
    ++k;
  }
}

void writeJsonString(OutputBuffer& out, std::string_view s) {
  out.put('"');
  writeJsonText(out, s);
  out.put('"');
}

std::string uriOf(std::string_view path) {
  std::string uri;
  for (char ch : path) {
    // A backslash counts as a separator and becomes a slash; a space becomes %20 and a percent
    // sign %25.
    const unsigned char c = static_cast<unsigned char>(ch == '\\' ? '/' : ch);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~' || c == '/') {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri;
}

void writeHtmlText(OutputBuffer& out, std::string_view s) {
  for (size_t k = 0; k < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[k]);
    size_t n = 1;
    switch (c) {
      case '&':
        out.write("&amp;");
        break;
      case '<':
        out.write("&lt;");
        break;
      case '>':
        out.write("&gt;");
        break;
      case '"':
        out.write("&quot;");
        break;
      case '\'':
        out.write("&#39;");
        break;
      case '\t':
      case '\n':
        out.put(static_cast<char>(c));
        break;
      default:
        // Writes nothing, but n stays 1, so the CR is stepped over and the LF follows.
        if (c == '\r' && k + 1 < s.size() && s[k + 1] == '\n') break;
        // 0 here means a byte to be shown in a box: bad UTF-8 or a control byte.
        n = c >= 0x80 ? utf8Length(s.substr(k)) : (c < 0x20 || c == 0x7F) ? 0 : 1;
        if (n == 0) {
          out.write("<span class=\"byte\" title=\"a byte that is no UTF-8 text\">");
          out.put(kHex[c >> 4]);
          out.put(kHex[c & 15]);
          out.write("</span>");
          n = 1;
        } else {
          out.write(s.substr(k, n));
        }
    }
    k += n;
  }
}

}  // namespace kestravo
