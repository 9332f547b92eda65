/*
 * Rewrites the operands of jumps and calls, immediates, table operands, table reads and bank
 * selections into CALM form. Each routine saves the scan position, takes the operands into the
 * state's work texts, edits them there, and then writes the result over the source from the saved
 * position. Only the bank selection also builds a mnemonic in ident and replaces that field too.
 */
#include "general/expression.h"
#include "general/field_replacement.h"
#include "general/rewriters.h"

namespace kestravo::general {

void rewriteTransferTarget(TranslatorState& st, std::string_view targetPrefix) {
  const int start = st.pos;
  takeOperand(st);
  Text& target = st.operand;
  if (target.empty()) noteMissingExpression();
  if (!target.empty()) {
    if (mayMeanLocationCounter(target.view())) noteDoubt(kestravo::Doubt::kShortBranchPrefix, target.view());
    if (target.at(1) == '$' || target.at(1) == '!') {
      // The $ or ! gives way to the lead, and the expression behind it is rewritten.
      const std::string_view lead = target.at(1) == '$' ? std::string_view("R5^") : targetPrefix;
      target.replace(1, 1, lead);
      // Positions count from 1: behind the lead 14^ the expression starts at 4, and with an empty
      // targetPrefix at 1.
      rewriteExpression(target, static_cast<int>(lead.size()) + 1);
      replaceOperandField(st, start);
      return;
    }
    // The whole operand must match: PCDE+1 is rewritten as an expression, and !PCDE has already
    // returned above as 14^PCDE.
    if (target == "PCDE") {
      target.assign("[PCmsb]+{DE}");
    } else if (target == "PCXA") {
      target.assign("[PCmsb]+{XA}");
    } else {
      rewriteExpression(target);
    }
  }
  replaceOperandField(st, start);
}

void rewriteImmediate(TranslatorState& st) {
  const int start = st.pos;
  takeOperand(st);
  // EI and DI may stand alone; returning here keeps a lone # out of the statement.
  if (st.operand.empty()) return;
  rewriteExpression(st.operand);
  st.operand.insert(1, "#");
  replaceOperandField(st, start);
}

void rewriteTableOperand(TranslatorState& st, std::string_view leadText, std::string_view tailText) {
  const int start = st.pos;
  takeOperand(st);
  rewriteExpression(st.operand);
  st.operand.insert(1, leadText);
  st.operand.append(tailText);
  replaceOperandField(st, start);
}

void rewriteTableRead(TranslatorState& st) {
  const int start = st.pos;
  takeOperand(st, st.firstOperand);
  expectComma(st);
  takeOperand(st);
  if (st.operand == "@PCDE") st.operand.assign("[PCmsb]+{DE}");
  if (st.operand == "@PCXA") st.operand.assign("[PCmsb]+{XA}");
  // The source operand comes first in the result: XA,@PCDE becomes [PCmsb]+{DE},XA.
  joinOperands(st);
  replaceOperandField(st, start);
}

void rewriteBankSelect(TranslatorState& st) {
  constexpr int kSelLength = 3;
  const int start = st.pos;
  takeOperand(st);
  st.bankText.assign("?");
  std::string_view suffix;
  Text& op = st.operand;
  if (op.length() >= 3) {
    if (op.startsWith("MB")) {
      // The bank is read before op is overwritten. MB15 has length 4, so slice(3, 2) gives 15.
      st.bankText.assign(op.slice(3, op.length() - 2));
      op.assign("MBS");
      suffix = st.size4.view();
    } else if (op.startsWith("RB")) {
      st.bankText.assign(op.slice(3, op.length() - 2));
      op.assign("RBS");
      suffix = st.size2.view();
    }
  }
  // MB alone is too short and XYZ matches neither name, so the ? stays and the size suffix is
  // empty.
  if (st.bankText == "?") noteDoubt(kestravo::Doubt::kNoBank, op.view());
  // operand := "#" bank "," register
  st.scratch.assign("#");
  st.scratch.append(st.bankText.view());
  st.scratch.append(',');
  st.scratch.append(op.view());
  op.assign(st.scratch.view());
  st.ident.assign("MOVE");
  st.ident.append(suffix);
  replaceFields(st, kSelLength, start);
}

}  // namespace kestravo::general
