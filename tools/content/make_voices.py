#!/usr/bin/env python3
"""Writes the pack's voice list from the texts beside its voice fields.

Every JSON file under assets/ (story files, screen files) is searched for the fields that name a
voice clip ("voice.…") and the text the clip speaks, which stands in the same object:

    QuestionAudio        -> Question     voice.<content asset id>.q<N>        (N from 1)
    QuestionAudio_Woman  -> Question     voice.<content asset id>.q<N>.woman
    TalkVoice            -> TalkText     voice.nobleman.talk.<N>              (N from 1)
    ConsultantAudio      -> ConsultantText

Two files come out: assets/audio/voices.json, the AudioClip assets the game loads (without a
Length: the game times each clip from its baked file), and assets/audio/voice_lines.json, what
the build's voice bake (tools/voice) speaks with which voice. `--check` writes nothing and exits
1 when either file is not what this script makes; `--root DIR` works on another pack.

`--fill` first gives every question of the question scenes' story files that has no voice yet
its conventional voice ids (the spokesperson's questions both voices), then writes the list. It
only rewrites files that keep their layout when read and written back (two-space JSON); the
screen files are generated, so their talk and consultant voices are written in their
tools/content/screens_*.py."""
import json
import os
import re
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")
CLIPS = os.path.join("audio", "voices.json")
LINES = os.path.join("audio", "voice_lines.json")

# (voice field, text field, what the id must be: a function of the content asset id and the
# 1-based place of the object in its list, or None when any voice.… id will do).
FIELDS = [
    ("QuestionAudio", "Question", lambda asset, n: "voice.%s.q%d" % (asset, n)),
    ("QuestionAudio_Woman", "Question", lambda asset, n: "voice.%s.q%d.woman" % (asset, n)),
    ("TalkVoice", "TalkText", lambda asset, n: "voice.nobleman.talk.%d" % n),
    ("ConsultantAudio", "ConsultantText", None),
]

# Who speaks, as espeak-ng's Persian voice with a variant, a pitch and a pace. The interviews'
# and the spokesperson's journalists ask in a man's or a woman's voice; the nobleman is older
# and slower, the agent quicker and flatter.
SPEAKERS = {
    "journalist": {"Voice": "fa", "Pitch": 50, "Speed": 160},
    "journalist_woman": {"Voice": "fa+f3", "Pitch": 60, "Speed": 160},
    "nobleman": {"Voice": "fa+m3", "Pitch": 35, "Speed": 145},
    "agent": {"Voice": "fa+m7", "Pitch": 42, "Speed": 170},
    "consultant": {"Voice": "fa+m1", "Pitch": 50, "Speed": 155},
}
QUESTION_SPEAKERS = {"NoblemanSO": "nobleman", "InformationAgentSO": "agent"}

DRAFT = "(پیش‌نویس)"
TAG = re.compile(r"</?(?:color|size|b)(?:=[^>]*)?>")
SPACE = re.compile(r"[ \t\r\n\u00a0]+")
DIGIT = "[0-9\u06f0-\u06f9]"
THOUSANDS = re.compile(r"(?<=%s)\u066c(?=%s)" % (DIGIT, DIGIT))
DECIMAL = re.compile(r"(?<=%s)[\u066b/](?=%s)" % (DIGIT, DIGIT))
DATE = re.compile(r"%s+/%s+/%s+" % (DIGIT, DIGIT, DIGIT))


# The question lists that are spoken, by content type, and whether they have a woman's voice.
QUESTION_LISTS = {
    "SpecialInterviewSO": ("Data", False),
    "SpokespersonSO": ("Data", True),
    "NoblemanSO": ("QuestionList", False),
    "InformationAgentSO": ("QuestionList", False),
}


def spoken_text(text):
    """The words to speak: the labels' markup dropped, line breaks and runs of spaces made one
    space. The half-space (ZWNJ) stays: it keeps a prefix and its word apart the way they are
    said. Persian digits stay too: espeak-ng reads them as numbers (the separators are below)."""
    text = TAG.sub("", text)
    # espeak-ng reads the Persian separators of a number as a comma ("virgul") and a slash by
    # its English name: a thousands sign is dropped, a decimal sign or slash is said "ممیز",
    # the slashes of a date and any other slash are a pause.
    text = THOUSANDS.sub("", text)
    text = DATE.sub(lambda m: m.group(0).replace("/", " "), text)
    text = DECIMAL.sub(" ممیز ", text)
    text = text.replace("/", " ")
    return SPACE.sub(" ", text).strip()


def speaker(field, asset_type):
    if field == "QuestionAudio_Woman":
        return "journalist_woman"
    if field == "QuestionAudio":
        return QUESTION_SPEAKERS.get(asset_type, "journalist")
    if field == "TalkVoice":
        return "nobleman"
    return "consultant"


def content_files(root):
    outputs = {os.path.normpath(os.path.join(root, CLIPS)), os.path.normpath(os.path.join(root, LINES))}
    found = []
    for folder, dirs, files in os.walk(root):
        dirs.sort()
        for name in sorted(files):
            path = os.path.normpath(os.path.join(folder, name))
            if name.endswith(".json") and path not in outputs:
                found.append(path)
    return sorted(found)


def scan(root):
    """Every voice line of the pack as (lines by id, faults). A fault names its file and path."""
    lines = {}
    faults = []

    def visit(node, label, path, asset_id, asset_type, place):
        if isinstance(node, list):
            for i, item in enumerate(node):
                visit(item, label, "%s[%d]" % (path, i), asset_id, asset_type, i + 1)
            return
        if not isinstance(node, dict):
            return
        for voice_field, text_field, expected in FIELDS:
            clip = node.get(voice_field)
            if not isinstance(clip, str) or not clip.startswith("voice."):
                continue
            where = "%s %s.%s" % (label, path, voice_field)
            if expected is not None and place is not None:
                want = expected(asset_id, place)
                if clip != want:
                    faults.append("%s: the voice of this line is '%s', not '%s'" % (where, want, clip))
                    continue
            text = node.get(text_field)
            if not isinstance(text, str) or not spoken_text(text):
                faults.append("%s: '%s' has no %s to speak" % (where, clip, text_field))
                continue
            line = dict(Id=clip, **SPEAKERS[speaker(voice_field, asset_type)])
            line["Text"] = spoken_text(text)
            line["From"] = "%s %s" % (label, path)
            known = lines.get(clip)
            if known is not None:
                if (known["Text"], known["Voice"]) != (line["Text"], line["Voice"]):
                    faults.append("%s: '%s' already speaks another line (%s)" % (where, clip, known["From"]))
                continue
            lines[clip] = line
        for key, value in node.items():
            visit(value, label, "%s.%s" % (path, key), asset_id, asset_type, None)

    for file in content_files(root):
        label = os.path.relpath(file, root).replace(os.sep, "/")
        try:
            with open(file, encoding="utf-8") as f:
                document = json.load(f)
        except (OSError, ValueError) as error:
            faults.append("%s: cannot be read (%s)" % (label, error))
            continue
        assets = document.get("assets") if isinstance(document, dict) else None
        if isinstance(assets, list):
            for i, asset in enumerate(assets):
                if isinstance(asset, dict):
                    visit(asset, label, "$.assets[%d]" % i, asset.get("id", ""), asset.get("type", ""), None)
        else:
            visit(document, label, "$", "", "", None)
    return lines, faults


def fill(root):
    """Adds the conventional voice ids to unvoiced questions; returns the files it changed and
    the files it could not rewrite."""
    changed, refused = [], []
    for file in content_files(os.path.join(root, "story")):
        with open(file, encoding="utf-8") as f:
            text = f.read()
        document = json.loads(text)
        assets = document.get("assets") if isinstance(document, dict) else None
        if not isinstance(assets, list):
            continue
        touched = False
        for asset in assets:
            kind = QUESTION_LISTS.get(asset.get("type")) if isinstance(asset, dict) else None
            if kind is None or not isinstance(asset.get(kind[0]), list):
                continue
            for n, question in enumerate(asset[kind[0]], start=1):
                # Drafts are left unvoiced until their text is written.
                words = spoken_text(str(question.get("Question", ""))) if isinstance(question, dict) else ""
                if not words or DRAFT in words:
                    continue
                wanted = [("QuestionAudio", "voice.%s.q%d" % (asset["id"], n))]
                if kind[1]:
                    wanted.append(("QuestionAudio_Woman", "voice.%s.q%d.woman" % (asset["id"], n)))
                if all(question.get(field) is not None for field, _ in wanted):
                    continue
                # The voice fields go right after the question they speak.
                rebuilt = {}
                for key, value in question.items():
                    if key not in dict(wanted) or value is not None:
                        rebuilt[key] = value
                    if key == "Question":
                        for field, clip in wanted:
                            if question.get(field) is None:
                                rebuilt[field] = clip
                question.clear()
                question.update(rebuilt)
                touched = True
        if not touched:
            continue
        label = os.path.relpath(file, root).replace(os.sep, "/")
        if json.dumps(json.loads(text), ensure_ascii=False, indent=2) + "\n" != text:
            refused.append(label)
            continue
        with open(file, "w", encoding="utf-8") as f:
            f.write(json.dumps(document, ensure_ascii=False, indent=2) + "\n")
        changed.append(label)
    return changed, refused


def write_outputs(lines):
    ordered = [lines[key] for key in sorted(lines)]
    clips = ['{\n  "//": "The voice clips of the pack, written by tools/content/make_voices.py from the texts beside their voice fields; do not edit. Each clip is timed from its baked file.",\n  "assets": [']
    clips.append(",\n".join(
        "    " + json.dumps({"type": "AudioClip", "id": l["Id"], "File": "audio/voice/%s.wav" % l["Id"]}, ensure_ascii=False)
        for l in ordered))
    clips.append("  ]\n}\n")
    recipe = ['{\n  "//": "What the voice bake (tools/voice) speaks with which voice, written by tools/content/make_voices.py; do not edit.",\n  "Lines": [']
    recipe.append(",\n".join("    " + json.dumps(l, ensure_ascii=False) for l in ordered))
    recipe.append("  ]\n}\n")
    return {CLIPS: "\n".join(clips) if ordered else clips[0] + "]\n}\n",
            LINES: "\n".join(recipe) if ordered else recipe[0] + "]\n}\n"}


def main(argv):
    check = "--check" in argv
    root = ASSETS
    if "--root" in argv:
        root = os.path.abspath(argv[argv.index("--root") + 1])
    if "--fill" in argv and not check:
        changed, refused = fill(root)
        for label in changed:
            print("make_voices: voiced the questions of %s" % label)
        for label in refused:
            print("%s: not rewritten (its layout is not two-space JSON); add its voice ids by hand" % label,
                  file=sys.stderr)
        if refused:
            return 1
    lines, faults = scan(root)
    if faults:
        for fault in faults:
            print(fault, file=sys.stderr)
        return 1
    stale = []
    for name, text in write_outputs(lines).items():
        path = os.path.join(root, name)
        try:
            with open(path, encoding="utf-8") as f:
                current = f.read()
        except FileNotFoundError:
            current = None
        if current == text:
            continue
        if check:
            stale.append(name)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
    for name in stale:
        print("%s is out of date: run tools/content/make_voices.py" % name.replace(os.sep, "/"), file=sys.stderr)
    if not check:
        print("make_voices: %d voice lines" % len(lines))
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
