// Writes sequences.json: review chains computed by ts-fsrs, the independent reference the
// C++ scheduler is checked against. Run: npm ci && node generate.js (CI only reads the table).
'use strict';
const fs = require('fs');
const path = require('path');
const { fsrs, createEmptyCard, State, forgetting_curve, FSRSVersion } = require('ts-fsrs');

const w = [0.2172, 1.1771, 3.2602, 16.1507, 7.0114, 0.57, 2.0966, 0.0069, 1.5261, 0.112, 1.0178,
  1.849, 0.1133, 0.3127, 2.2934, 0.2191, 3.0004, 0.7536, 0.3332, 0.1437, 0.2];
const start = Date.UTC(2026, 0, 5, 8, 0, 0);
const dayMs = 86400000;
const horizon = start + 60 * dayMs;

// Grade patterns (1 Again .. 4 Easy), repeated until 60 days have passed.
const patterns = ['3', '1', '2', '4', '13', '31', '33331', '1233', '4441', '3213', '2222', '11113',
  '3332444', '14', '32', '1111', '4', '3113', '24', '3331333'];
// When each review happens relative to its due time: on time, late by whole days, early.
const timings = [
  { name: 'on-time', at: (due, last) => due },
  { name: 'late', at: (due, last, i) => due + ((i % 3) * dayMs) + 5 * 3600000 },
  { name: 'early', at: (due, last, i) => Math.max(last + 60000, last + Math.floor((due - last) * 0.6)) },
];
const settings = [
  { request_retention: 0.9, maximum_interval: 36500 },
  { request_retention: 0.8, maximum_interval: 36500 },
  { request_retention: 0.95, maximum_interval: 20 },
  { request_retention: 0.7, maximum_interval: 36500 },
  { request_retention: 0.97, maximum_interval: 36500 },
];

const sequences = [];
for (const setting of settings) {
  const f = fsrs({ w, enable_fuzz: false, enable_short_term: true, ...setting });
  for (const pattern of patterns) {
    for (const timing of timings) {
      if (setting.request_retention !== 0.9 && timing.name === 'early') continue;
      let card = createEmptyCard(new Date(start));
      let at = start;
      const steps = [];
      for (let i = 0; at < horizon && i < 80; ++i) {
        const grade = Number(pattern[i % pattern.length]);
        const { card: next, log } = f.next(card, new Date(at), grade);
        steps.push({
          at, grade,
          elapsed_days: log.elapsed_days,
          state: next.state, step: next.learning_steps,
          stability: next.stability, difficulty: next.difficulty,
          scheduled_days: next.scheduled_days,
          interval_days: (next.due.getTime() - at) / dayMs,
          reps: next.reps, lapses: next.lapses,
        });
        const last = at;
        card = next;
        at = timing.at(next.due.getTime(), last, i);
      }
      sequences.push({ ...setting, pattern, timing: timing.name, steps });
    }
  }
}

const retrievability = [];
for (const s of [0.2172, 1, 3.2602, 16.1507, 45.5, 365]) {
  for (const t of [0, 1, s, 10 * s]) {
    retrievability.push({ stability: s, days: t, r: forgetting_curve(w, t, s) });
  }
}

const out = { generator: FSRSVersion, w, learning_steps_minutes: [1, 10], relearning_steps_minutes: [10],
  sequences, retrievability };
fs.writeFileSync(path.join(__dirname, 'sequences.json'), JSON.stringify(out, null, 0) + '\n');
console.log(`${sequences.length} sequences, ${sequences.reduce((n, s) => n + s.steps.length, 0)} reviews`);
