#include "expr/expression.h"

namespace kestravo {

void rewriteExpression(Text&) {}

}  // namespace kestravo
