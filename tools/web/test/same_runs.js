// The wasm build under node against the desktop build: each seeded run of the table must end
// with the same state_hash (and the same runs) on both.
//   node tools/web/test/same_runs.js DESKTOP_EXE NODE_JS
'use strict';
const { execFile } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const [desktop, wasm] = process.argv.slice(2);
const assets = path.resolve(__dirname, '../../../assets');
const RUNS = [
  { name: 'skilled bot in Game', args: '--scene Game --seed 7 --autopilot skilled --frames 6000' },
  { name: 'novice bot in Game', args: '--scene Game --seed 3 --autopilot novice --frames 6000' },
  { name: 'novice bot, other seed', args: '--scene Game --seed 41 --autopilot novice --frames 6000' },
  { name: 'skilled bot from the splash', args: '--seed 5 --autopilot skilled --frames 6000' },
  { name: 'demo scene drawn every frame',
    args: '--scene EnemyDemo --seed 9 --frames 1200 --draw-every-frame' },
];

function run(command, args, dataDir, summary) {
  return new Promise((resolve) => {
    execFile(command, [...args, '--headless', '--assets', assets, '--data-dir', dataDir,
      '--summary', summary], { env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy' } },
    (error, stdout, stderr) => resolve(error ? `exit ${error.code}: ${stderr.slice(-400)}` : null));
  });
}

async function compare(entry, dir) {
  const args = entry.args.split(' ');
  const sides = [[desktop, []], [process.execPath, ['--no-experimental-fetch', wasm]]];
  const results = await Promise.all(sides.map(async ([command, prefix], i) => {
    const summary = path.join(dir, `${i}.json`);
    const error = await run(command, [...prefix, ...args], path.join(dir, `data${i}`), summary);
    if (error) return { error };
    const s = JSON.parse(fs.readFileSync(summary, 'utf8'));
    return { hash: s.state_hash, runs: JSON.stringify(s.runs || []), frames: s.frames };
  }));
  const [a, b] = results;
  if (a.error || b.error) return `${entry.name}: ${a.error || ''} ${b.error || ''}`;
  if (a.hash !== b.hash || a.runs !== b.runs || a.frames !== b.frames)
    return `${entry.name}: desktop ${a.hash} ${a.runs}, wasm ${b.hash} ${b.runs}`;
  console.log(`same run: ${entry.name}: ${a.hash}`);
  return null;
}

(async () => {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'zandrel-same-runs-'));
  const failures = (await Promise.all(RUNS.map((entry, i) => {
    const dir = path.join(root, String(i));
    fs.mkdirSync(dir);
    return compare(entry, dir);
  }))).filter(Boolean);
  fs.rmSync(root, { recursive: true, force: true });
  for (const f of failures) console.error(`different runs: ${f}`);
  console.log(`same_runs: ${RUNS.length - failures.length} passed, ${failures.length} failed`);
  process.exit(failures.length ? 1 : 0);
})();
