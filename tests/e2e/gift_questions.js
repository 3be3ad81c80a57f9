// Reads a GIFT file with gift-pegjs, a GIFT parser of its own, and prints one
// line per question: kind | title | text | answers (= right, ~ wrong). HTML
// texts are given as text: &nbsp; &lt; &gt; &amp; decoded.
const { parse } = require("gift-pegjs");
const fs = require("fs");

const text = (t) => {
  if (!t) return "";
  const s = t.text;
  if (t.format !== "html") return s;
  return s.replace(/&nbsp;/g, " ").replace(/&lt;/g, "<").replace(/&gt;/g, ">").replace(/&amp;/g, "&");
};

for (const q of parse(fs.readFileSync(process.argv[2], "utf8"))) {
  if (q.type === "Category") {
    console.log(["Category", q.title].join(" | "));
    continue;
  }
  let answers = "";
  if (q.type === "TF") answers = q.isTrue ? "T" : "F";
  else if (q.choices) answers = q.choices.map((c) => (c.isCorrect ? "=" : "~") + text(c.text)).join(" ");
  console.log([q.type, q.title, text(q.stem).replace(/\n/g, "\\n"), answers].join(" | "));
}
