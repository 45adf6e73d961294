// ./toybelt replay --web: a scenario in a browser engine (headless Chromium
// unless told) against the built site, through the browser world; prints the
// trace in the replay format.
//   node replay-web.mjs SITE_DIR [--engine chromium|firefox|webkit] [--sound-ms N] [--labels] SCENARIO.scn|-
import fs from 'node:fs';
import { ENGINES, launch, serve } from './browser.mjs';
import { runScenarioInPage } from './scenario-page.mjs';

const argv = process.argv.slice(2);
const site = argv.shift();
let soundMs = null, labels = false, file = null, engine = 'chromium';
for (let i = 0; i < argv.length; i++) {
  if (argv[i] === '--engine' && i + 1 < argv.length && ENGINES.includes(argv[i + 1])) engine = argv[++i];
  else if (argv[i] === '--sound-ms' && i + 1 < argv.length && /^\d+$/.test(argv[i + 1])) soundMs = parseInt(argv[++i], 10);
  else if (argv[i] === '--labels') labels = true;
  else if (!file && (argv[i] === '-' || !argv[i].startsWith('--'))) file = argv[i];
  else file = null, argv.length = 0;
}
if (!site || !file) {
  console.error(`usage: ./toybelt replay --web [--engine ${ENGINES.join('|')}] [--sound-ms N] [--labels] SCENARIO.scn|-`);
  process.exit(2);
}
let text;
try { text = fs.readFileSync(file === '-' ? 0 : file, 'utf8'); } catch (e) { console.error('cannot read ' + file); process.exit(2); }
const server = await serve(site);
const browser = await launch(engine);
let code = 0;
try {
  const r = await runScenarioInPage(browser, server.url, text, { soundMs, labels });
  process.stdout.write(r.trace.map((l) => l + '\n').join(''));
  if (r.status) console.error(r.message);
  code = r.status;
} catch (e) {
  console.error('replay --web: ' + e.message);
  code = 2;
} finally {
  await browser.close();
  await server.stop();
}
process.exit(code);
