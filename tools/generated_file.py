"""Writing generated sources: a file is rewritten only when its text changes, so an unchanged
declaration does not make the build compile everything that includes it again."""

import os


def write_if_changed(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if os.path.exists(path):
        with open(path, encoding="utf-8") as existing:
            if existing.read() == text:
                return
    with open(path, "w", encoding="utf-8") as out:
        out.write(text)
