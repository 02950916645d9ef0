#!/usr/bin/env python3
"""Writes retrieval_fixture.json: a labelled passage collection for measuring full-text ranking.

50 fictional places and organisations, ten passages each (500 passages), one question per place.
Each question has one answer passage (grade 2); the place's other passages are related (grade 1).
Questions paraphrase their answer (some words differ), and every fact pattern recurs across places,
so the place's name and the fact's own words must both count. Deterministic: no randomness."""
import json

adjectives = ["Amber", "Birch", "Cedar", "Copper", "Crimson", "Dover", "Elm", "Fenwick", "Granite", "Harbor",
              "Hazel", "Iron", "Juniper", "Kestrel", "Larch", "Maple", "Marlow", "Northgate", "Oak", "Pine",
              "Quarry", "Raven", "Redwood", "Saffron", "Silver", "Stone", "Thistle", "Umber", "Violet", "Willow"]
nouns = ["Bakery", "Library", "Observatory", "Brewery", "Museum", "Orchard", "Clinic", "Theatre", "Mill", "Harbour"]

# fact key -> (passage template, question template, paraphrase-free words shared by both)
facts = [
    ("founded", "{e} was founded in {y} by a group of local {p} who pooled their savings.",
     "Who founded {e} and in which year?"),
    ("renovation", "In {y2} {e} closed for a renovation that replaced the roof and the old heating system.",
     "When was the roof of {e} replaced?"),
    ("staff", "{e} employs {n} people, most of them part-time workers from the surrounding villages.",
     "How many employees does {e} have?"),
    ("hours", "Opening hours at {e} run from {h} in the morning until late afternoon, closed on Mondays.",
     "What are the opening hours of {e}?"),
    ("award", "{e} received the regional heritage award in {y3} for restoring its original facade.",
     "Which award did {e} win for its facade?"),
    ("flood", "A flood in {y4} damaged the cellar of {e}; volunteers rescued most of the archives.",
     "What happened to the archives of {e} during the flood?"),
    ("director", "The current director of {e} is {d}, who previously managed a {x} in the capital.",
     "Who is the director of {e}?"),
    ("tickets", "Entry to {e} costs {c} euros for adults, while children under twelve enter for free.",
     "How much does a ticket for {e} cost?"),
    ("festival", "Every summer {e} hosts a {f} festival that draws visitors from across the province.",
     "Which summer festival takes place at {e}?"),
    ("solar", "Solar panels installed at {e} in {y5} now cover about a third of its electricity use.",
     "Does {e} use solar power for its electricity?"),
]
founders = ["farmers", "teachers", "miners", "fishermen", "weavers"]
directors = ["Ada Brennan", "Tomas Ruiz", "Mira Okafor", "Jonas Weller", "Lena Holm", "Ravi Patel"]
festivals = ["folk music", "lantern", "harvest", "film", "poetry", "jazz"]
places = ["museum", "theatre", "library", "hospital", "gallery"]

passages, questions = [], []
for i in range(50):
    entity = f"{adjectives[i % 30]} {nouns[(i * 7) % 10]}"
    if i >= 30:
        entity = f"{adjectives[(i * 11) % 30]} Street {nouns[i % 10]}"
    values = dict(e=entity, y=1890 + i, y2=1960 + i % 40, y3=1995 + i % 25, y4=1950 + i % 60, y5=2008 + i % 15,
                  n=12 + i * 3, h=f"{7 + i % 4} o'clock", p=founders[i % 5], d=directors[i % 6],
                  x=places[i % 5], c=3 + i % 9, f=festivals[i % 6])
    qfact = i % len(facts)
    for k, (key, passage, question) in enumerate(facts):
        pid = f"p{i:02d}-{k}"
        passages.append({"id": pid, "source": f"/brain/{entity.lower().replace(' ', '-')}.md",
                         "text": passage.format(**values)})
        if k == qfact:
            questions.append({"id": f"q{i:02d}", "text": question.format(**values),
                              "relevant": {pid: 2, **{f"p{i:02d}-{j}": 1 for j in range(len(facts)) if j != k}}})

with open("retrieval_fixture.json", "w", encoding="utf-8") as out:
    json.dump({"passages": passages, "questions": questions}, out, indent=1, ensure_ascii=False)
print(len(passages), "passages,", len(questions), "questions")
