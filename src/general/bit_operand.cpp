/*
 * Rewrites a bit operand in place: it is cut at a point, rewriteBitPart converts the parts, and
 * they are joined in CALM's order. A closing .@L is tried before a leading @H+, and a plain
 * address.bit comes last.
 */
#include "general/bit_operand.h"

#include "general/expression.h"

namespace kestravo::general {

namespace {

/// address.bit becomes prefix, address, ":#", bit; each part rewritten by itself.
void convertAddressAndBit(Text& bitText, int point, std::string_view prefix, Text& work) {
  // The bit is copied out before truncate drops it, so work must not be bitText itself. In 0FB0H.2
  // the point is at 6: slice(7, 1) takes 2, and truncate(5) leaves 0FB0H.
  work.assign(bitText.slice(point + 1, bitText.length() - point));
  rewriteBitPart(work);
  bitText.truncate(point - 1);
  rewriteBitPart(bitText);
  bitText.insert(1, prefix);
  bitText.append(":#");
  bitText.append(work.view());
}

}  // namespace

void convertBitOperand(Text& bitText, bool withBankPrefix, Text& work) {
  const int length = bitText.length();
  // address.@L, when the first ".@L" is the one at the end
  const bool endsInAtL = length >= 3 && bitText.slice(length - 2, 3) == ".@L";
  if (endsInAtL && bitText.find(".@L") == length - 2) {
    bitText.truncate(length - 3);
    rewriteBitPart(bitText);
    bitText.append(":L");
    return;
  }
  if (bitText.startsWith("@H+")) {
    const int point = bitText.find(".");
    if (point == 0) noteDoubt(kestravo::Doubt::kHPlusWithoutBit, bitText.view());
    bitText.erase(1, 3);
    if (point != 0) {
      // Erasing @H+ moved the point three places left: in @H+0DH.1 from 7 to 4.
      convertAddressAndBit(bitText, point - 3, "[MBS]+{H}*16+", work);
      return;
    }
  }
  const int point = bitText.find(".");
  if (point == 0) return;
  convertAddressAndBit(bitText, point, withBankPrefix ? "[MBS]+" : "", work);
}

}  // namespace kestravo::general
