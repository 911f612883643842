#!/usr/bin/env python3
"""Generates the message catalogue classes from the tables in pos_app/l10n.

messages.tsv holds every key with its parameters and English text; <code>.tsv holds one other
language; kept_in_english.tsv lists the texts allowed to equal English. The build fails, naming
file, line, key and language, on anything a translator can get wrong: a missing or stray key, an
empty cell, placeholders unlike the parameters, a plural without its "other" form, stray bidi
controls, a text equal to English that is not kept, TODO in a language that is not listed as
unfinished (there TODO shows the English text and the count is printed), a header comment without
the Glossary of the concepts a translator must keep to one word each, or two messages of
shown_together.tsv (a void beside its dialog's dismiss button, the statuses of one list) that read
alike: the same text, or one the first words of the other.

Usage: generate_l10n.py --tables DIR --out DIR [--unfinished ar,es]
"""

import argparse
import os
import re
import sys
import unicodedata
from dataclasses import dataclass, field

from generated_file import write_if_changed

PLURAL_FORMS = ("zero", "one", "two", "few", "many", "other")
# The whole counts of each language's CLDR "one" category where they are finite (Russian's are
# not: 1, 21, 31 ...). A one form may spell its count only when no count but 1 can reach it.
ONE_CATEGORY_COUNTS = {"ar": {1}, "en": {1}, "es": {1}, "tr": {1}, "ur": {1}, "zh": set(),
                       "fr": {0, 1}, "hi": {0, 1}, "pt": {1}}
# Forms that only an exact count chooses in every supported language.
SINGLE_COUNT_FORMS = {"zero", "two"}
RIGHT_TO_LEFT = {"ar", "ur"}
# Names written in Latin letters whose trailing "+" or "…" a right-to-left line would draw in
# front of them unless they are isolated (U+2066 ... U+2069).
ISOLATED_NAMES = ("Rovalen+", "previous-…")
LRI, PDI = "\u2066", "\u2069"
BIDI_CONTROLS = set("\u061c\u200e\u200f\u202a\u202b\u202c\u202d\u202e\u2066\u2067\u2068\u2069")
TODO = "TODO"
# The concepts whose word every table's header names, so a translator keeps one word for each.
GLOSSARY_CONCEPTS = ("till", "register", "sale", "void", "cancel", "return", "quotation", "stock",
                     "count", "transfer", "delivery", "supplier", "journal entry", "ledger",
                     "reconciliation", "period", "expense", "receivables", "payables")
MAX_PARAMS = 4  # maxMessageParams of message_table.h
# A date, an amount or a code arrives as text like any other, but a right-to-left catalogue sets it
# into its sentence as one isolated piece, so its figures keep their order there.
PARAM_TYPES = {"text": "t", "int": "i", "date": "d", "amount": "a", "code": "c"}
CPP_KEYWORDS = set(
    """alignas alignof and and_eq asm auto bitand bitor bool break case catch char char8_t
    char16_t char32_t class compl concept const consteval constexpr constinit const_cast continue
    co_await co_return co_yield decltype default delete do double dynamic_cast else enum explicit
    export extern false float for friend goto if inline int long mutable namespace new noexcept not
    not_eq nullptr operator or or_eq private protected public register reinterpret_cast requires
    return short signed sizeof static static_assert static_cast struct switch template this
    thread_local throw true try typedef typeid typename union unsigned using virtual void volatile
    wchar_t while xor xor_eq""".split()
)
# Members of AppLocalizations that are not messages.
RESERVED_KEYS = {"localeName", "of", "messageText", "formatMessage", "table"}
IDENTIFIER = re.compile(r"[A-Za-z_][A-Za-z0-9_]*\Z")
KEY = re.compile(r"[a-z][A-Za-z0-9]*\Z")


class TableError(Exception):
    pass


def fail(where, message):
    raise TableError(f"{where}: {message}")


@dataclass
class Piece:
    literal: str = ""  # used when param is None
    param: str | None = None


@dataclass
class Cell:
    where: str
    raw: str
    pieces: list = field(default_factory=list)

    @property
    def todo(self):
        return self.raw == TODO

    def text(self):
        """The text with placeholders kept as {name}, for comparing with English."""
        return "".join(p.literal if p.param is None else "{" + p.param + "}" for p in self.pieces)


@dataclass
class Message:
    key: str
    params: list  # (name, type)
    plural: bool
    forms: dict  # form -> Cell (plain messages use "other")
    where: str

    @property
    def count_param(self):
        return self.params[[t for _, t in self.params].index("int")][0] if self.plural else None


def unescape(text, where):
    out = []
    i = 0
    while i < len(text):
        c = text[i]
        if c != "\\":
            out.append(c)
            i += 1
            continue
        nxt = text[i + 1 : i + 2]
        if nxt == "t":
            out.append("\t")
            i += 2
        elif nxt == "n":
            out.append("\n")
            i += 2
        elif nxt == "\\":
            out.append("\\")
            i += 2
        elif nxt == "u" and re.fullmatch(r"[0-9A-Fa-f]{4}", text[i + 2 : i + 6]):
            out.append(chr(int(text[i + 2 : i + 6], 16)))
            i += 6
        else:
            fail(where, f"unknown escape {text[i:i + 6]!r}; only \\t \\n \\\\ and \\uXXXX exist")
    result = "".join(out)
    for ch in result:
        if (ord(ch) < 0x20 and ch not in "\t\n") or 0x7F <= ord(ch) < 0xA0:
            fail(where, f"control character U+{ord(ch):04X} in the text")
        if 0xD800 <= ord(ch) < 0xE000:
            fail(where, f"lone surrogate U+{ord(ch):04X} in the text")
    return result


def split_pieces(raw, where):
    """Splits a cell into literal and parameter pieces; literals are unescaped afterwards, so an
    escaped brace (\\u007B) stays a literal."""
    pieces = []
    pos = 0
    for m in re.finditer(r"\{([^{}]*)\}", raw):
        literal = raw[pos : m.start()]
        if "{" in literal or "}" in literal:
            fail(where, "a brace outside a placeholder; write it as \\u007B or \\u007D")
        if not IDENTIFIER.match(m.group(1)):
            fail(where, f"placeholder {m.group(0)} is not a parameter name")
        if literal:
            pieces.append(Piece(literal=unescape(literal, where)))
        pieces.append(Piece(param=m.group(1)))
        pos = m.end()
    tail = raw[pos:]
    if "{" in tail or "}" in tail:
        fail(where, "a brace outside a placeholder; write it as \\u007B or \\u007D")
    if tail:
        pieces.append(Piece(literal=unescape(tail, where)))
    return pieces


def read_rows(path, columns):
    """Yields (where, cells) for every row after the header; '#' lines and blank lines are
    comments."""
    name = os.path.basename(path)
    header = None
    with open(path, encoding="utf-8", newline="") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n").rstrip("\r")
            if not line.strip() or line.startswith("#"):
                continue
            cells = line.split("\t")
            where = f"{name}:{number}"
            if header is None:
                if cells != columns:
                    fail(where, f"the header must be {chr(9).join(columns)!r}")
                header = cells
                continue
            if len(cells) != len(columns):
                fail(where, f"{len(cells)} columns where {len(columns)} are expected")
            yield where, cells
    if header is None:
        fail(name, "no header line")


def check_glossary(path):
    """The comment above a table's header names the word chosen for each glossary concept."""
    name = os.path.basename(path)
    header = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            if not line.startswith("#"):
                break
            header.append(line[1:].strip())
    start = next((i for i, line in enumerate(header) if line.startswith("Glossary")), None)
    if start is None:
        fail(name, "the comment above the header has no Glossary")
    glossary = " ".join(header[start:]).casefold()
    for concept in GLOSSARY_CONCEPTS:
        if not re.search(r"\b" + re.escape(concept) + r"\b", glossary):
            fail(name, f"the Glossary does not name the word for {concept!r}")


def split_key(where, key_cell):
    key, _, form = key_cell.partition(".")
    if not KEY.match(key) or key in CPP_KEYWORDS or key in RESERVED_KEYS:
        fail(where, f"{key_cell!r} is not a usable message key")
    if form and form not in PLURAL_FORMS:
        fail(where, f"key {key!r}: unknown plural form {form!r}")
    return key, form or None


def parse_params(where, key, text):
    params = []
    if not text:
        return params
    for item in text.split(","):
        name, _, kind = item.partition(":")
        if not IDENTIFIER.match(name) or name in CPP_KEYWORDS or kind not in PARAM_TYPES:
            kinds = ", ".join(f"name:{kind}" for kind in PARAM_TYPES)
            fail(where, f"key {key!r}: parameter {item!r} is not one of {kinds}")
        if name in (n for n, _ in params):
            fail(where, f"key {key!r}: parameter {name!r} twice")
        params.append((name, kind))
    if len(params) > MAX_PARAMS:
        fail(where, f"key {key!r}: more than {MAX_PARAMS} parameters")
    return params


def read_english(path):
    messages = {}
    for where, (key_cell, params_cell, text) in read_rows(path, ["key", "params", "en"]):
        key, form = split_key(where, key_cell)
        params = parse_params(where, key, params_cell)
        message = messages.get(key)
        if message is None:
            message = messages[key] = Message(key, params, form is not None, {}, where)
        elif not message.plural or form is None:
            fail(where, f"key {key!r}: appears twice")
        elif params != message.params:
            fail(where, f"key {key!r}: its forms declare different parameters")
        slot = form or "other"
        if slot in message.forms:
            fail(where, f"key {key!r}: form {slot!r} twice")
        message.forms[slot] = cell(where, key, "en", text)
    for message in messages.values():
        if message.plural and [t for _, t in message.params].count("int") != 1:
            fail(message.where, f"key {message.key!r} (en): a plural message takes one int, its count")
    return messages


def cell(where, key, lang, raw):
    where = f"{where}: key {key!r} ({lang})"
    if raw == "":
        fail(where, "empty text")
    c = Cell(where, raw)
    if not c.todo:
        c.pieces = split_pieces(raw, where)
    return c


def read_language(path, lang, english):
    forms_by_key = {}
    for where, (key_cell, text) in read_rows(path, ["key", lang]):
        key, form = split_key(where, key_cell)
        message = english.get(key)
        if message is None:
            fail(f"{where}: key {key!r} ({lang})", "stray key: messages.tsv has no such key")
        if message.plural != (form is not None):
            fail(
                f"{where}: key {key!r} ({lang})",
                "write one row per plural form (key.one, key.other)"
                if message.plural
                else "not a plural message; write the key without a form",
            )
        forms = forms_by_key.setdefault(key, {})
        slot = form or "other"
        if slot in forms:
            fail(f"{where}: key {key!r} ({lang})", f"row {key_cell!r} twice")
        forms[slot] = cell(where, key, lang, text)
    for key in english:
        if key not in forms_by_key:
            fail(f"{os.path.basename(path)}: key {key!r} ({lang})", "missing key")
    return forms_by_key


def read_kept(path, languages):
    kept = {}
    for where, (key, locales) in read_rows(path, ["key", "locales"]):
        langs = set(languages) if locales == "*" else set(locales.split(","))
        unknown = langs - set(languages)
        if unknown:
            fail(f"{where}: key {key!r}", f"unknown language {sorted(unknown)}")
        if key in kept:
            # Two rows would silently drop one language's entry: they must be joined into one.
            fail(f"{where}: key {key!r}", "row twice: list every language on one row")
        kept[key] = langs
    return kept


def read_shown_together(path, english):
    """The groups of messages shown side by side: (place, keys)."""
    groups = []
    for where, (place, keys_cell) in read_rows(path, ["place", "keys"]):
        keys = keys_cell.split(",")
        for key in keys:
            if key not in english:
                fail(f"{where}: key {key!r}", "stray key: messages.tsv has no such key")
        if len(set(keys)) < 2 or len(set(keys)) != len(keys):
            fail(f"{where}: {place}", "a group names two or more different keys")
        groups.append((place, keys))
    return groups


def folded_words(text):
    """The words of a text, case folded, without the punctuation around them (marks inside a word,
    as Hindi's vowel signs, stay)."""
    def edge(ch):
        return unicodedata.category(ch)[0] in "PSZ"
    words = []
    for word in text.casefold().split():
        start, end = 0, len(word)
        while start < end and edge(word[start]):
            start += 1
        while end > start and edge(word[end - 1]):
            end -= 1
        if start < end:
            words.append(word[start:end])
    return words


def read_alike(a, b):
    """The same words, or one the first words of the other ("Annuler", "Annuler la vente")."""
    wa, wb = folded_words(a), folded_words(b)
    shorter = min(len(wa), len(wb))
    return shorter > 0 and wa[:shorter] == wb[:shorter]


def check_shown_together(lang, forms_by_key, groups):
    """Messages shown beside each other must tell themselves apart: a cashier who means to keep a
    sale must not press its void because both buttons begin with one word."""
    for place, keys in groups:
        cells = [(key, forms_by_key[key]["other"]) for key in keys]
        cells = [(key, c) for key, c in cells if not c.todo]
        for i, (key, c) in enumerate(cells):
            for other_key, other in cells[i + 1 :]:
                if read_alike(c.text(), other.text()):
                    fail(other.where,
                         f"reads like {key!r} ({c.text()!r}): {place} must tell them apart")


def one_form_is_single(lang, forms):
    counts = ONE_CATEGORY_COUNTS.get(lang)
    if counts is None:
        return False
    if "zero" in forms:  # an exact 0 takes the zero form before any category
        counts = counts - {0}
    return counts <= {1}


def check_placeholders(message, lang, forms, form, c):
    names = [n for n, _ in message.params]
    used = {p.param for p in c.pieces if p.param is not None}
    unknown = used - set(names)
    if unknown:
        fail(c.where, f"placeholder {{{sorted(unknown)[0]}}} is not a parameter of the message")
    single = form in SINGLE_COUNT_FORMS or (form == "one" and one_form_is_single(lang, forms))
    for name in names:
        if name not in used and not (single and name == message.count_param):
            fail(c.where, f"the text leaves out {{{name}}}")


def check_bidi(lang, c):
    text = c.text()
    if lang in RIGHT_TO_LEFT:
        for name in ISOLATED_NAMES:
            text = text.replace(LRI + name + PDI, "")
            if name in text:
                fail(c.where, f"{name} must stand between U+2066 and U+2069 in a right-to-left text")
    stray = sorted(BIDI_CONTROLS & set(text))
    if stray:
        fail(c.where, f"bidi control U+{ord(stray[0]):04X} outside the isolates")


def check_language(lang, english, forms_by_key, kept, unfinished):
    todo = 0
    for key, message in english.items():
        forms = forms_by_key[key]
        if "other" not in forms:
            fail(next(iter(forms.values())).where, "a plural message needs its 'other' form")
        if any(c.todo for c in forms.values()):
            if lang not in unfinished:
                where = next(c.where for c in forms.values() if c.todo)
                fail(where, "TODO in a language that is not listed in POS_L10N_UNFINISHED")
            todo += 1
            continue
        for form, c in forms.items():
            check_placeholders(message, lang, forms, form, c)
            check_bidi(lang, c)
            en = message.forms.get(form)
            if lang != "en" and en is not None and c.text() == en.text() and lang not in kept.get(key, ()):
                fail(c.where, "the same text as English, and kept_in_english.tsv does not keep it")
    return todo


def cpp_string(text):
    out = []
    for ch in text:
        code = ord(ch)
        if ch == "\\":
            out.append("\\\\")
        elif ch == '"':
            out.append('\\"')
        elif ch == "\t":
            out.append("\\t")
        elif ch == "\n":
            out.append("\\n")
        elif 0x20 <= code < 0x7F:
            out.append(ch)
        elif code <= 0xFFFF:
            out.append(f"\\u{code:04X}")
        else:
            out.append(f"\\U{code:08X}")
    return 'u"' + "".join(out) + '"'


def utf16_length(text):
    return sum(2 if ord(ch) > 0xFFFF else 1 for ch in text)


def class_name(lang):
    return "AppLocalizations" + lang[0].upper() + lang[1:]


def upper_first(name):
    return name[0].upper() + name[1:]


def message_slots(english):
    """Each message's first text slot: one for a plain message, one per form for a plural."""
    slots, next_slot = {}, 0
    for key, message in english.items():
        slots[key] = next_slot
        next_slot += len(PLURAL_FORMS) if message.plural else 1
    return slots, next_slot


def arg_type(kind):
    return "CountArg" if kind == "int" else "TextArg"


def single_param_type(kind):
    return "std::int64_t" if kind == "int" else "QStringView"


def write_members(english):
    lines = ["// Generated by tools/generate_l10n.py from pos_app/l10n; do not edit.",
             "// Included inside class AppLocalizations.", "public:"]
    for key, message in english.items():
        params = message.params
        if len(params) >= 2:
            lines.append(f"    struct {upper_first(key)}Args {{")
            lines += [f"        {arg_type(kind)} {name};" for name, kind in params]
            lines.append("    };")
    for key, message in english.items():
        params = message.params
        mid = f"MessageId::{key}"
        if not params:
            lines.append(f"    QString {key}() const {{ return messageText({mid}); }}")
        elif len(params) == 1:
            name, kind = params[0]
            lines.append(f"    QString {key}({single_param_type(kind)} {name}) const")
            lines.append(f"    {{ const MessageArg a[] = {{MessageArg({name})}};")
            lines.append(f"      return formatMessage({mid}, a); }}")
        else:
            args = ", ".join(f"MessageArg(args.{name})" for name, _ in params)
            lines.append(f"    QString {key}(const {upper_first(key)}Args& args) const")
            lines.append(f"    {{ const MessageArg a[] = {{{args}}};")
            lines.append(f"      return formatMessage({mid}, a); }}")
    return "\n".join(lines) + "\n"


def cpp_file(includes, body, header=False):
    """A generated C++ file: banner, includes, and `body` (lines) in the namespace."""
    lines = ["// Generated by tools/generate_l10n.py from pos_app/l10n; do not edit."]
    lines += ["#pragma once"] if header else []
    lines += includes + ["", "namespace pos::app {", ""] + body + ["", "} // namespace pos::app"]
    return "\n".join(lines) + "\n"


def write_ids(english, slot_count):
    body = ["enum class MessageId : std::uint16_t {"]
    body += [f"    {key}," for key in english]
    body += [
        "};",
        "",
        f"inline constexpr std::size_t messageCount = {len(english)};",
        f"inline constexpr std::size_t messageSlotCount = {slot_count};",
    ]
    return cpp_file(["", "#include <cstddef>", "#include <cstdint>"], body, header=True)


def write_info(english, slots):
    lines = ["const MessageInfo messageInfos[messageCount] = {"]
    for key, message in english.items():
        kinds = "".join(PARAM_TYPES[kind] for _, kind in message.params)
        count = [n for n, _ in message.params].index(message.count_param) if message.plural else -1
        names = ", ".join(f'"{n}"' for n, _ in message.params)
        lines.append(
            f'    {{"{key}", {slots[key]}, {len(message.params)}, {count}, "{kinds}", {{{names}}}}},'
        )
    lines.append("};")
    return cpp_file(['#include "pos_app/l10n/message_table.h"'], lines)


def isolate_names(text):
    """An English text shown in place of a right-to-left translation still isolates the names."""
    for name in ISOLATED_NAMES:
        text = text.replace(name, LRI + name + PDI)
    return text


def write_language(lang, english, forms_by_key, slots, slot_count):
    pieces, ranges = [], [(0, 0)] * slot_count
    for key, message in english.items():
        forms = forms_by_key[key]
        fallback = any(c.todo for c in forms.values())
        if fallback:
            forms = message.forms
        names = [n for n, _ in message.params]
        for form, c in forms.items():
            slot = slots[key] + (PLURAL_FORMS.index(form) if message.plural else 0)
            ranges[slot] = (len(pieces), len(c.pieces))
            for p in c.pieces:
                if p.param is None:
                    literal = p.literal
                    if fallback and lang in RIGHT_TO_LEFT:
                        literal = isolate_names(literal)
                    pieces.append(f"    {{{cpp_string(literal)}, {utf16_length(literal)}, -1}},")
                else:
                    pieces.append(f"    {{nullptr, 0, {names.index(p.param)}}},")
    cls = class_name(lang)
    header = cpp_file(
        ["", '#include "pos_app/l10n/app_localizations.h"'],
        [f"class {cls} : public AppLocalizations {{", "public:", f"    {cls}();", "};"],
        header=True,
    )
    source = cpp_file(
        [f'#include "pos_app/l10n/app_localizations_{lang}.h"',
         '#include "pos_app/l10n/message_table.h"'],
        [
            "namespace {",
            "",
            "const MessagePiece pieces[] = {",
            *pieces,
            "};",
            "",
            "const TextRange texts[messageSlotCount] = {",
            *(f"    {{{first}, {count}}}," for first, count in ranges),
            "};",
            "",
            "} // namespace",
            "",
            f"extern const LanguageTable {lang}LanguageTable;",
            f'const LanguageTable {lang}LanguageTable{{"{lang}", pieces, texts}};',
            "",
            f"{cls}::{cls}() : AppLocalizations({lang}LanguageTable) {{}}",
        ],
    )
    return header, source


def write_languages(languages):
    return cpp_file(
        ['#include "pos_app/l10n/message_table.h"'],
        [
            *(f"extern const LanguageTable {lang}LanguageTable;" for lang in languages),
            "",
            f"const LanguageTable* const languageTables[{len(languages)}] = {{",
            *(f"    &{lang}LanguageTable," for lang in languages),
            "};",
            f"const std::size_t languageTableCount = {len(languages)};",
        ],
    )


def generate(tables, out, unfinished):
    english = read_english(os.path.join(tables, "messages.tsv"))
    check_glossary(os.path.join(tables, "messages.tsv"))
    codes = sorted(
        name[:-4]
        for name in os.listdir(tables)
        if re.fullmatch(r"[a-z]{2,3}\.tsv", name)
    )
    languages = sorted(codes + ["en"])
    kept = read_kept(os.path.join(tables, "kept_in_english.tsv"), languages)
    for key in kept:
        if key not in english:
            fail(f"kept_in_english.tsv: key {key!r}", "stray key: messages.tsv has no such key")
    unknown = set(unfinished) - set(codes)
    if unknown:
        fail("POS_L10N_UNFINISHED", f"names languages without a table: {sorted(unknown)}")
    tables_by_lang = {"en": {key: m.forms for key, m in english.items()}}
    for lang in codes:
        tables_by_lang[lang] = read_language(os.path.join(tables, f"{lang}.tsv"), lang, english)
        check_glossary(os.path.join(tables, f"{lang}.tsv"))
    todo = {lang: check_language(lang, english, tables_by_lang[lang], kept, unfinished)
            for lang in languages}
    groups = read_shown_together(os.path.join(tables, "shown_together.tsv"), english)
    for lang in languages:
        check_shown_together(lang, tables_by_lang[lang], groups)
    if todo["en"]:
        fail("messages.tsv", "English has TODO texts")

    slots, slot_count = message_slots(english)
    base = os.path.join(out, "pos_app", "l10n")
    write_if_changed(os.path.join(base, "message_ids.h"), write_ids(english, slot_count))
    write_if_changed(os.path.join(base, "app_localizations_members.inc"), write_members(english))
    write_if_changed(os.path.join(base, "message_infos.cpp"), write_info(english, slots))
    write_if_changed(os.path.join(base, "language_tables.cpp"), write_languages(languages))
    for lang in languages:
        header, source = write_language(lang, english, tables_by_lang[lang], slots, slot_count)
        write_if_changed(os.path.join(base, f"app_localizations_{lang}.h"), header)
        write_if_changed(os.path.join(base, f"app_localizations_{lang}.cpp"), source)
    for lang in languages:
        if todo[lang]:
            print(f"l10n: {lang} has {todo[lang]} of {len(english)} texts still in English (TODO)")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--tables", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--unfinished", default="")
    args = parser.parse_args()
    unfinished = [lang for lang in re.split(r"[;,]", args.unfinished) if lang]
    try:
        generate(args.tables, args.out, unfinished)
    except TableError as error:
        print(f"error: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
