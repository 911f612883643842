"""The catalogue generator refuses each kind of broken table, naming file, key and language."""

import os
import subprocess
import sys
import tempfile
import unittest

GENERATOR = os.path.join(os.path.dirname(__file__), "..", "..", "..", "tools", "generate_l10n.py")

GLOSSARY = ("# Glossary: till, register, sale, void, cancel, return, quotation, stock, count, "
            "transfer, delivery, supplier, journal entry, ledger, reconciliation, period, expense, "
            "receivables, payables\n")
MESSAGES = GLOSSARY + """key\tparams\ten

# an area
hello\t\tHello
greet\tname:text\tHello, {name}
brand\t\tWelcome to Rovalen+
lines.one\tcount:int,total:text\t1 line, {total}
lines.other\tcount:int,total:text\t{count} lines, {total}
usb\t\tUSB
keep\t\tKeep the sale
voidSale\t\tVoid sale
"""
FRENCH = GLOSSARY + """key\tfr
hello\tBonjour
greet\tBonjour, {name}
brand\tBienvenue dans Rovalen+
lines.one\t{count} ligne, {total}
lines.other\t{count} lignes, {total}
usb\tUSB
keep\tGarder la vente
voidSale\tAnnuler la vente
"""
ARABIC = GLOSSARY + """key\tar
hello\tمرحبا
greet\tمرحبا، {name}
brand\tمرحبا بك في \\u2066Rovalen+\\u2069
lines.one\tسطر واحد، {total}
lines.two\tسطران، {total}
lines.other\t{count} سطر، {total}
usb\tUSB
keep\tالإبقاء على البيع
voidSale\tإبطال البيع
"""
KEPT = "key\tlocales\nusb\t*\n"
SHOWN = "# a comment\nplace\tkeys\nthe void dialog\tkeep,voidSale\n"


class GeneratorRefusesBrokenTables(unittest.TestCase):
    def generate(self, unfinished="", **changes):
        """Runs the generator on the good tables with `changes` applied ((file, old, new) or a
        file's whole new text); returns (exit code, stderr, stdout)."""
        files = {"messages.tsv": MESSAGES, "fr.tsv": FRENCH, "ar.tsv": ARABIC,
                 "kept_in_english.tsv": KEPT, "shown_together.tsv": SHOWN}
        for name, change in changes.items():
            name = name[: -len("_tsv")] + ".tsv"
            if isinstance(change, tuple):
                old, new = change
                self.assertIn(old, files[name])
                files[name] = files[name].replace(old, new)
            else:
                files[name] = change
        with tempfile.TemporaryDirectory() as tables, tempfile.TemporaryDirectory() as out:
            for name, text in files.items():
                with open(os.path.join(tables, name), "w", encoding="utf-8") as f:
                    f.write(text)
            run = subprocess.run(
                [sys.executable, GENERATOR, "--tables", tables, "--out", out,
                 f"--unfinished={unfinished}"],
                capture_output=True, text=True, encoding="utf-8")
            generated = os.listdir(os.path.join(out, "pos_app", "l10n")) if run.returncode == 0 else []
            return run.returncode, run.stderr, run.stdout, generated

    def assert_each_refused(self, cases):
        """Each (name, changes, expected) fails with `expected` in its error."""
        for name, changes, expected in cases:
            with self.subTest(name):
                code, err, _, _ = self.generate(**changes)
                self.assertEqual(code, 1)
                self.assertIn(expected, err)

    def test_good_tables_make_one_class_per_language(self):
        code, err, _, generated = self.generate()
        self.assertEqual(code, 0, err)
        for lang in ("ar", "en", "fr"):
            self.assertIn(f"app_localizations_{lang}.cpp", generated)

    def test_each_broken_table_fails_with_file_key_and_language(self):
        cases = [
            ("missing key", dict(fr_tsv=("usb\tUSB\n", "")), "fr.tsv: key 'usb' (fr): missing key"),
            ("stray key", dict(fr_tsv=("usb\tUSB\n", "usb\tUSB\nbye\tAu revoir\n")),
             "fr.tsv:9: key 'bye' (fr): stray key"),
            ("empty cell", dict(fr_tsv=("hello\tBonjour", "hello\t")),
             "fr.tsv:3: key 'hello' (fr): empty text"),
            ("unknown placeholder", dict(fr_tsv=("Bonjour, {name}", "Bonjour, {nom}")),
             "fr.tsv:4: key 'greet' (fr): placeholder {nom}"),
            ("parameter left out", dict(fr_tsv=("Bonjour, {name}", "Bonjour")),
             "fr.tsv:4: key 'greet' (fr): the text leaves out {name}"),
            # French "one" also serves 0, so it must insert the count.
            ("count left out", dict(fr_tsv=("{count} ligne,", "1 ligne,")),
             "fr.tsv:6: key 'lines' (fr): the text leaves out {count}"),
            ("plural without other", dict(fr_tsv=("lines.other\t{count} lignes, {total}\n", "")),
             "key 'lines' (fr): a plural message needs its 'other' form"),
            ("plural row without form", dict(fr_tsv=("lines.one", "lines")),
             "fr.tsv:6: key 'lines' (fr): write one row per plural form"),
            ("bidi control", dict(fr_tsv=("Bonjour\n", "Bon\\u200Fjour\n")),
             "fr.tsv:3: key 'hello' (fr): bidi control U+200F outside the isolates"),
            ("name not isolated", dict(ar_tsv=("\\u2066Rovalen+\\u2069", "Rovalen+")),
             "ar.tsv:5: key 'brand' (ar): Rovalen+ must stand between U+2066 and U+2069"),
            ("isolates in a left-to-right text", dict(fr_tsv=("dans Rovalen+", "dans \\u2066Rovalen+\\u2069")),
             "fr.tsv:5: key 'brand' (fr): bidi control U+2066 outside the isolates"),
            ("equal to English", dict(fr_tsv=("hello\tBonjour", "hello\tHello")),
             "fr.tsv:3: key 'hello' (fr): the same text as English"),
            ("TODO in a finished language", dict(fr_tsv=("hello\tBonjour", "hello\tTODO")),
             "fr.tsv:3: key 'hello' (fr): TODO in a language that is not listed"),
            ("unknown escape", dict(fr_tsv=("Bonjour\n", "Bon\\xjour\n")),
             "fr.tsv:3: key 'hello' (fr): unknown escape"),
            ("stray brace", dict(fr_tsv=("Bonjour\n", "Bon{jour\n")),
             "fr.tsv:3: key 'hello' (fr): a brace outside a placeholder"),
            ("wrong column count", dict(fr_tsv=("hello\tBonjour", "hello\tBonjour\textra")),
             "fr.tsv:3: 3 columns where 2 are expected"),
            ("keyword as key", dict(messages_tsv=("usb\t\tUSB", "delete\t\tDelete")),
             "'delete' is not a usable message key"),
            ("keyword as parameter", dict(messages_tsv=("name:text\tHello, {name}", "register:text\tHello, {register}")),
             "parameter 'register:text' is not one of name:text, name:int"),
            ("unknown kind", dict(messages_tsv=("name:text\tHello", "name:money\tHello")),
             "parameter 'name:money' is not one of name:text, name:int, name:date, name:amount, name:code"),
            ("plural without count", dict(messages_tsv=("count:int,total:text", "total:text")),
             "a plural message takes one int, its count"),
            ("stray kept key", dict(kept_in_english_tsv="key\tlocales\nusb\t*\nbye\tfr\n"),
             "kept_in_english.tsv: key 'bye': stray key"),
            ("kept key on two rows", dict(kept_in_english_tsv="key\tlocales\nusb\tfr\nusb\tfr\n"),
             "key 'usb': row twice"),
        ]
        self.assert_each_refused(cases)

    def test_unfinished_language_shows_english_and_counts_todo(self):
        code, err, out, _ = self.generate(unfinished="fr", fr_tsv=("hello\tBonjour", "hello\tTODO"))
        self.assertEqual(code, 0, err)
        self.assertIn("fr has 1 of 7 texts still in English (TODO)", out)

    def test_messages_shown_together_must_read_apart(self):
        # A dismiss button that is the first word of the void beside it, in any case or with any
        # punctuation, or the same text, is refused; so is a group naming an unknown key.
        cases = [
            ("first word of the other", dict(fr_tsv=("Garder la vente", "Annuler")),
             "fr.tsv:10: key 'voidSale' (fr): reads like 'keep' ('Annuler'): the void dialog must tell"),
            ("case and punctuation", dict(fr_tsv=("Garder la vente", "annuler\\u202F!")),
             "fr.tsv:10: key 'voidSale' (fr): reads like 'keep'"),
            ("same text", dict(ar_tsv=("الإبقاء على البيع", "إبطال البيع")),
             "ar.tsv:11: key 'voidSale' (ar): reads like 'keep'"),
            ("English too", dict(messages_tsv=("Keep the sale", "Void")),
             "messages.tsv:12: key 'voidSale' (en): reads like 'keep'"),
            ("stray key", dict(shown_together_tsv=SHOWN + "the sale\tkeep,gone\n"),
             "shown_together.tsv:4: key 'gone': stray key"),
            ("one key", dict(shown_together_tsv=SHOWN + "the sale\tkeep,keep\n"),
             "shown_together.tsv:4: the sale: a group names two or more different keys"),
        ]
        self.assert_each_refused(cases)
        # Sharing a later word, or a word inside a longer one, is not reading alike.
        code, err, _, _ = self.generate(fr_tsv=("Garder la vente", "La vente reste"))
        self.assertEqual(code, 0, err)
        code, err, _, _ = self.generate(fr_tsv=("Garder la vente", "Annul"))
        self.assertEqual(code, 0, err)

    def test_each_table_names_its_glossary(self):
        cases = [
            ("no glossary", dict(fr_tsv=(GLOSSARY, "# The French texts\n")),
             "fr.tsv: the comment above the header has no Glossary"),
            ("a concept left out", dict(ar_tsv=(GLOSSARY, GLOSSARY.replace(" ledger,", ""))),
             "ar.tsv: the Glossary does not name the word for 'ledger'"),
            ("English too", dict(messages_tsv=(GLOSSARY, GLOSSARY.replace("payables", "debts"))),
             "messages.tsv: the Glossary does not name the word for 'payables'"),
            ("below the header", dict(fr_tsv=(GLOSSARY + "key\tfr\n", "key\tfr\n" + GLOSSARY)),
             "fr.tsv: the comment above the header has no Glossary"),
        ]
        self.assert_each_refused(cases)

    def test_single_count_forms_may_spell_their_count(self):
        # Arabic one and two are chosen for exactly 1 and 2; a zero form for exactly 0.
        code, err, _, _ = self.generate()
        self.assertEqual(code, 0, err)
        code, err, _, _ = self.generate(fr_tsv=("lines.one\t{count} ligne", "lines.zero\tAucune ligne, {total}\nlines.one\t{count} ligne"))
        self.assertEqual(code, 0, err)


if __name__ == "__main__":
    unittest.main()
