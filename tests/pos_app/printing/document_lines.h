// A receipt document as lines of text, so a test reads and compares its elements at a glance:
// "= " centred, "> " at the end, "*" bold, "+" large, "left | right" columns, "---" a rule,
// "(feed)" a blank line.
#pragma once

#include "pos_hardware/receipt_document.h"

#include <string>
#include <vector>

namespace pos::test {

inline std::vector<std::string> documentLines(const hw::ReceiptDocument& document)
{
    std::vector<std::string> lines;
    for (const hw::ReceiptElement& element : document.elements) {
        if (const auto* text = std::get_if<hw::ReceiptText>(&element)) {
            std::string line = text->align == hw::LineAlign::center ? "= "
                : text->align == hw::LineAlign::end                 ? "> "
                                                                    : "";
            line += std::string(text->bold ? "*" : "") + (text->large ? "+" : "");
            lines.push_back(line + text->text.toStdString());
        } else if (const auto* columns = std::get_if<hw::ReceiptColumns>(&element)) {
            lines.push_back(columns->left.toStdString() + " | " + columns->right.toStdString() +
                            (columns->bold ? " *" : ""));
        } else if (std::holds_alternative<hw::ReceiptRule>(element)) {
            lines.push_back("---");
        } else {
            lines.push_back("(feed)");
        }
    }
    return lines;
}

} // namespace pos::test
