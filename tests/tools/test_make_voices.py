"""Tests of tools/content/make_voices.py: the voice lines it finds beside the voice fields of a
small pack, the faults it names, --check and --fill. Run by ctest (python3 -m unittest)."""
import io
import json
import os
import shutil
import sys
import tempfile
import unittest
from contextlib import redirect_stderr, redirect_stdout

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "content"))
import make_voices as mv  # noqa: E402

# Two questions of a spokesperson (the second with markup and a line break) and a nobleman's
# office remark in a screen file, plus a calendar's rest warning.
STORY = {"assets": [
    {"type": "SpokespersonSO", "id": "story.press", "Data": [
        {"Question": "آیا دولت برنامه‌ای دارد؟", "QuestionAudio": "voice.story.press.q1",
         "QuestionAudio_Woman": "voice.story.press.q1.woman", "Answers": []},
        {"Question": "<b>قیمت نان</b> چرا\n۲ برابر شد؟", "QuestionAudio": "voice.story.press.q2",
         "Answers": []},
    ]},
]}
SCREEN = {"assets": [
    {"type": "Screen", "id": "screen.office", "Object": {"name": "Office", "components": [
        {"type": "NoblemanOffice", "Talks": [
            {"TalkText": "سلام قربان.", "TalkVoice": "voice.nobleman.talk.1"},
            {"TalkText": "فردا می‌بینمتان.", "TalkVoice": None},
        ]},
        {"type": "Calendar", "ConsultantText": "کمی استراحت کنید.",
         "ConsultantAudio": "voice.calendar.rest"},
    ]}},
]}


class PackTest(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp()
        self.place("story/press.json", STORY)
        self.place("screens/office.json", SCREEN)

    def tearDown(self):
        shutil.rmtree(self.root)

    def place(self, name, document):
        path = os.path.join(self.root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(json.dumps(document, ensure_ascii=False, indent=2) + "\n")

    def read(self, name):
        with open(os.path.join(self.root, name), encoding="utf-8") as f:
            return json.load(f)

    def run_main(self, *flags):
        out, err = io.StringIO(), io.StringIO()
        with redirect_stdout(out), redirect_stderr(err):
            code = mv.main(list(flags) + ["--root", self.root])
        return code, err.getvalue()


class LinesTest(PackTest):
    def test_every_voice_field_gives_a_line_with_its_text_and_speaker(self):
        self.assertEqual(self.run_main(), (0, ""))
        lines = {l["Id"]: l for l in self.read("audio/voice_lines.json")["Lines"]}
        expected = {
            "voice.calendar.rest": ("کمی استراحت کنید.", "consultant"),
            "voice.nobleman.talk.1": ("سلام قربان.", "nobleman"),
            "voice.story.press.q1": ("آیا دولت برنامه‌ای دارد؟", "journalist"),
            "voice.story.press.q1.woman": ("آیا دولت برنامه‌ای دارد؟", "journalist_woman"),
            "voice.story.press.q2": ("قیمت نان چرا ۲ برابر شد؟", "journalist"),
        }
        self.assertEqual(sorted(lines), sorted(expected))
        for clip, (text, who) in expected.items():
            with self.subTest(clip):
                self.assertEqual(lines[clip]["Text"], text)
                for key, value in mv.SPEAKERS[who].items():
                    self.assertEqual(lines[clip][key], value)
        # The clips the game loads: one per line, in the baked voice folder, timed from the file.
        clips = self.read("audio/voices.json")["assets"]
        self.assertEqual([c["id"] for c in clips], sorted(expected))
        for clip in clips:
            self.assertEqual(clip, {"type": "AudioClip", "id": clip["id"],
                                    "File": "audio/voice/%s.wav" % clip["id"]})

    def test_the_spoken_text_drops_markup_and_keeps_half_spaces_and_digits(self):
        cases = [
            ("<color=#FF0000>هشدار</color> جدی", "هشدار جدی"),
            ("<size=40>بزرگ</size>\n\nکوچک", "بزرگ کوچک"),
            ("  می‌خواهم  ", "می‌خواهم"),
            ("سال ۱۴۰۳", "سال ۱۴۰۳"),
            ("<b></b>", ""),
            # Separators espeak-ng would read as a comma or by the slash's English name.
            ("۱٬۲۰۰ دلار", "۱۲۰۰ دلار"),
            ("۳٫۵ درصد و ۳/۵ درصد", "۳ ممیز ۵ درصد و ۳ ممیز ۵ درصد"),
            ("روز ۱۴۰۳/۰۵/۱۲", "روز ۱۴۰۳ ۰۵ ۱۲"),
            ("قیمت‌ها/دستمزدها، ۱۲٬ ۵", "قیمت‌ها دستمزدها، ۱۲٬ ۵"),
        ]
        for written, spoken in cases:
            with self.subTest(written):
                self.assertEqual(mv.spoken_text(written), spoken)

    def test_faults_name_the_file_and_the_path_and_write_nothing(self):
        cases = [
            ("a question voiced with another question's id",
             ("Data", 1, "QuestionAudio", "voice.story.press.q1"),
             "story/press.json $.assets[0].Data[1].QuestionAudio: the voice of this line is 'voice.story.press.q2'"),
            ("a voice without its text",
             ("Data", 0, "Question", "<b> </b>"),
             "story/press.json $.assets[0].Data[0].QuestionAudio: 'voice.story.press.q1' has no Question"),
        ]
        for name, (field, index, key, value), fault in cases:
            with self.subTest(name):
                story = json.loads(json.dumps(STORY))
                story["assets"][0][field][index][key] = value
                self.place("story/press.json", story)
                code, err = self.run_main()
                self.assertEqual(code, 1)
                self.assertIn(fault, err)
                self.assertFalse(os.path.exists(os.path.join(self.root, "audio/voice_lines.json")))

    def test_one_id_speaking_two_texts_is_a_fault(self):
        screen = json.loads(json.dumps(SCREEN))
        screen["assets"][0]["Object"]["components"][1]["ConsultantAudio"] = "voice.nobleman.talk.1"
        self.place("screens/office.json", screen)
        code, err = self.run_main()
        self.assertEqual(code, 1)
        self.assertIn("'voice.nobleman.talk.1' already speaks another line", err)


class CheckTest(PackTest):
    def test_check_passes_when_current_and_fails_when_a_text_changed(self):
        self.assertEqual(self.run_main()[0], 0)
        self.assertEqual(self.run_main("--check"), (0, ""))
        story = json.loads(json.dumps(STORY))
        story["assets"][0]["Data"][0]["Question"] = "پرسش تازه؟"
        self.place("story/press.json", story)
        before = self.read("audio/voice_lines.json")
        code, err = self.run_main("--check")
        self.assertEqual(code, 1)
        self.assertIn("audio/voice_lines.json is out of date", err)
        self.assertEqual(self.read("audio/voice_lines.json"), before)

    def test_check_fails_when_the_lists_are_missing(self):
        code, err = self.run_main("--check")
        self.assertEqual(code, 1)
        self.assertIn("audio/voices.json is out of date", err)


class FillTest(PackTest):
    def test_fill_voices_written_questions_after_their_text_and_leaves_drafts(self):
        story = {"assets": [
            {"type": "SpokespersonSO", "id": "story.sp", "Data": [
                {"Question": "پرسش یکم؟", "Answers": []},
                {"Question": mv.DRAFT, "Answers": []},
            ]},
            {"type": "NoblemanSO", "id": "story.nb", "QuestionList": [
                {"Question": "پیشنهاد مرا می‌پذیرید؟", "QuestionAudio": None, "Answers": []},
            ]},
            {"type": "SomethingElse", "id": "story.x", "Data": [{"Question": "نه"}]},
        ]}
        self.place("story/fill.json", story)
        self.assertEqual(self.run_main("--fill")[0], 0)
        filled = self.read("story/fill.json")["assets"]
        self.assertEqual(list(filled[0]["Data"][0]),
                         ["Question", "QuestionAudio", "QuestionAudio_Woman", "Answers"])
        self.assertEqual(filled[0]["Data"][0]["QuestionAudio_Woman"], "voice.story.sp.q1.woman")
        self.assertNotIn("QuestionAudio", filled[0]["Data"][1])
        self.assertEqual(filled[1]["QuestionList"][0]["QuestionAudio"], "voice.story.nb.q1")
        self.assertEqual(filled[2]["Data"][0], {"Question": "نه"})
        ids = [l["Id"] for l in self.read("audio/voice_lines.json")["Lines"]]
        self.assertIn("voice.story.nb.q1", ids)
        self.assertIn("voice.story.sp.q1.woman", ids)
        # Filled once, the pack is current.
        self.assertEqual(self.run_main("--check"), (0, ""))

    def test_fill_refuses_a_file_whose_layout_it_would_change(self):
        path = os.path.join(self.root, "story/compact.json")
        text = json.dumps({"assets": [{"type": "SpecialInterviewSO", "id": "story.c",
                                       "Data": [{"Question": "چرا؟"}]}]}, ensure_ascii=False)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        code, err = self.run_main("--fill")
        self.assertEqual(code, 1)
        self.assertIn("story/compact.json: not rewritten", err)
        with open(path, encoding="utf-8") as f:
            self.assertEqual(f.read(), text)


if __name__ == "__main__":
    unittest.main()
