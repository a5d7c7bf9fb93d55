// The web page in Debian's Chromium, headless: the menu shows, a game saved
// with Esc survives a reload and goes on with WEITERSPIELEN, and committed
// recordings play back in the page exactly as the desktop verifier sees them.
//
//   node page_test.js PAGE_FOLDER VERIFIER WORK_FOLDER REPLAY...
//
// PAGE_FOLDER is the built page, VERIFIER the desktop game (its --verify
// tells the frames of a recording), WORK_FOLDER a scratch folder for the
// browser's profile.
'use strict';
const assert = require('assert/strict');
const {execFileSync} = require('child_process');
const fs = require('fs');
const path = require('path');
const puppeteer = require('puppeteer-core');
const {serve} = require('./serve.js');

const [pageDir, verifier, workDir, ...replays] = process.argv.slice(2);
if (!pageDir || !verifier || !workDir || replays.length === 0) {
  console.error('usage: node page_test.js PAGE_FOLDER VERIFIER WORK_FOLDER REPLAY...');
  process.exit(2);
}

const kUserFolder = '/home/web_user/.local/share/keldorax';
const kAutosave = kUserFolder + '/autosave.txt';
// Software WebGL on a busy machine: generous, as every wait below polls.
const kTimeout = 120000;

function chromiumArgs(profile) {
  const args = [
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--window-size=1024,768',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--no-first-run', '--disable-quic', '--autoplay-policy=no-user-gesture-required',
    `--user-data-dir=${profile}`,
  ];
  // Chromium's sandbox refuses to run as root.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return args;
}

async function openBrowser(profile) {
  return puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: chromiumArgs(profile),
    defaultViewport: {width: 1024, height: 768},
    protocolTimeout: kTimeout,
  });
}

async function openPage(browser, url) {
  const page = await browser.newPage();
  page.on('pageerror', (e) => console.error(`page error: ${e.message}`));
  page.on('console', (m) => {
    if (m.type() === 'error') console.error(`page: ${m.text()}`);
  });
  await page.goto(url);
  await page.waitForFunction('typeof kx !== "undefined" && kx.ready', {timeout: kTimeout});
  return page;
}

// Until the game has shown n more frames: keys have to be held across a
// frame for the game's snapshot to see them.
async function waitFrames(page, n) {
  const from = await page.evaluate('kx.flips()');
  await page.waitForFunction(`kx.flips() >= ${from + n}`, {timeout: kTimeout, polling: 20});
}

async function press(page, key) {
  await page.keyboard.down(key);
  await waitFrames(page, 3);
  await page.keyboard.up(key);
  await waitFrames(page, 3);
}

// Share of bright pixels in each rectangle of the page's picture, read from
// a screenshot (the canvas keeps no drawing buffer to read back).
async function brightShares(page, rects) {
  const png = await page.screenshot({encoding: 'base64'});
  return page.evaluate(async (png, rects) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + png;
    await image.decode();
    const c = document.createElement('canvas');
    c.width = image.width;
    c.height = image.height;
    const g = c.getContext('2d');
    g.drawImage(image, 0, 0);
    return rects.map(([x, y, w, h]) => {
      const d = g.getImageData(x, y, w, h).data;
      let bright = 0;
      for (let i = 0; i < d.length; i += 4)
        if (d[i] * 0.3 + d[i + 1] * 0.59 + d[i + 2] * 0.11 > 140) ++bright;
      return bright / (w * h);
    });
  }, png, rects);
}

// The main menu's texts where they belong, in a 1024 x 768 window that shows
// the picture unscaled: the title and the rows, and nothing bright in the
// empty band left of the rows.
const kMenuText = [
  {what: 'the title', rect: [370, 90, 290, 30]},
  {what: 'SPIELEN', rect: [425, 200, 175, 30]},
  {what: 'OPTIONEN', rect: [410, 300, 200, 30]},
  {what: 'BEENDEN', rect: [425, 500, 175, 30]},
];
const kEmpty = [40, 250, 200, 300];

async function menuShown(page) {
  const shares = await brightShares(page, [...kMenuText.map((t) => t.rect), kEmpty]);
  const empty = shares.pop();
  return {ok: shares.every((s) => s > 0.04) && empty < 0.01, shares, empty};
}

async function waitForMenu(page) {
  const until = Date.now() + kTimeout;
  let seen;
  while (Date.now() < until) {
    seen = await menuShown(page);
    if (seen.ok) return;
    await waitFrames(page, 10);
  }
  assert.fail(`no menu: text shares ${seen.shares.map((s) => s.toFixed(3))}, empty ${seen.empty}`);
}

// From the click to the main menu, the intro skipped with Esc.
async function startToMenu(page) {
  await page.click('#start');
  await waitFrames(page, 5);
  await press(page, 'Escape');
  await waitForMenu(page);
}

// The autosave's kilometre and score, or null without one; and the time
// the page has put every written file into its storage.
async function savedGame(page) {
  await page.waitForFunction('kx.storing() === 0', {timeout: kTimeout});
  const bytes = await page.evaluate((file) => {
    try {
      return kx.readFile(file);
    } catch (e) {
      if (e.errno !== 44) throw new Error(`${file}: errno ${e.errno}, mode ${FS.stat(file).mode.toString(8)}`);
      return null;  // ENOENT
    }
  }, kAutosave);
  if (bytes === null) return null;
  const at = (i) => Buffer.from(bytes.slice(i, i + 4)).readInt32LE(0);
  // The header: speed, kmFrame, km, starKind, points, ...
  return {km: at(8), points: at(16)};
}

async function escapeSaves(page, storedBefore) {
  await press(page, 'Escape');
  await page.waitForFunction(`kx.stored() > ${storedBefore} && kx.storing() === 0`,
                             {timeout: kTimeout});
}

async function savedGameSurvivesReload(browser, url) {
  let page = await openPage(browser, url);
  assert.equal(await savedGame(page), null, 'a fresh profile holds no saved game');
  await startToMenu(page);

  await press(page, 'Enter');  // SPIELEN
  await press(page, 'Enter');  // NEUES SPIEL
  // Four seconds of flying: a few kilometres at 100 frames each. No button,
  // so the pointer stays free and the page gets Esc itself.
  for (let i = 0; i < 8; ++i) {
    await page.mouse.move(300 + 40 * i, 300 + 20 * (i % 3), {steps: 5});
    await waitFrames(page, 30);
  }
  await escapeSaves(page, await page.evaluate('kx.stored()'));
  const before = await savedGame(page);
  assert.ok(before && before.km >= 2, `Esc saved the game flown: ${JSON.stringify(before)}`);

  await page.reload();
  await page.waitForFunction('typeof kx !== "undefined" && kx.ready', {timeout: kTimeout});
  assert.deepEqual(await savedGame(page), before, 'the save is still there after the reload');
  await startToMenu(page);
  await press(page, 'Enter');      // SPIELEN
  await press(page, 'ArrowDown');  // WEITERSPIELEN
  // Esc held before Enter is let go: in the menu it does nothing, and the
  // game is saved again in its first frames, before it could fly on far: a
  // shot already on its way may still score, the kilometre counter may tick.
  const stored = await page.evaluate('kx.stored()');
  await page.keyboard.down('Enter');
  await waitFrames(page, 3);
  await page.keyboard.down('Escape');
  await waitFrames(page, 3);
  await page.keyboard.up('Enter');
  await waitFrames(page, 3);
  await page.keyboard.up('Escape');
  await page.waitForFunction(`kx.stored() > ${stored} && kx.storing() === 0`, {timeout: kTimeout});
  const after = await savedGame(page);
  assert.ok(after.points >= before.points && after.points < before.points + 100,
            `WEITERSPIELEN goes on with the saved score: ${before.points} then ${after.points}`);
  assert.ok(after.km === before.km || after.km === before.km + 1,
            `WEITERSPIELEN goes on at the saved kilometre: ${before.km} then ${after.km}`);
  await page.close();
}

// The browser keeps Esc while the pointer is locked and only ends the lock;
// the page hands the game its Esc, which leaves the game with its save.
async function lockEndedByEscSaves(browser, url) {
  const page = await openPage(browser, url);
  await startToMenu(page);
  await press(page, 'Enter');  // SPIELEN
  await press(page, 'Enter');  // NEUES SPIEL
  // A click in play locks the pointer, as SDL asks for it.
  await page.mouse.move(500, 400);
  await page.mouse.down();
  await page.waitForFunction('document.pointerLockElement === kxCanvas', {timeout: kTimeout});
  await page.mouse.up();
  await waitFrames(page, 30);
  const stored = await page.evaluate('kx.stored()');
  const saved = await savedGame(page);
  // What the browser does with Esc under the lock.
  await page.evaluate('document.exitPointerLock()');
  await page.waitForFunction(`kx.stored() > ${stored} && kx.storing() === 0`, {timeout: kTimeout});
  assert.notDeepEqual(await savedGame(page), saved, 'the game was saved anew');
  await page.close();
}

// A game in a tab the player has left stands still, and goes on once the
// tab is back in front.
async function hiddenTabHoldsTheGame(browser, url) {
  const page = await openPage(browser, url);
  await startToMenu(page);
  const other = await browser.newPage();
  await other.bringToFront();
  await page.waitForFunction('document.hidden', {timeout: kTimeout});
  const held = await page.evaluate('kx.flips()');
  await new Promise((resolve) => setTimeout(resolve, 1000));
  // The frame under way when the tab went may still be shown.
  assert.ok((await page.evaluate('kx.flips()')) <= held + 1, 'no frames while hidden');
  await page.bringToFront();
  await waitFrames(page, 30);
  await other.close();
  await page.close();
}

// The picture the game saved goes to the player as a download: a BMP of the
// whole 1024 x 768 frame.
async function screenshotIsOffered(browser, url) {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(() => {
    window.kxOffered = [];
    const click = HTMLAnchorElement.prototype.click;
    HTMLAnchorElement.prototype.click = function () {
      if (this.download) {
        window.kxOffered.push(this.download);
        return;
      }
      click.call(this);
    };
  });
  await page.goto(url);
  await page.waitForFunction('typeof kx !== "undefined" && kx.ready', {timeout: kTimeout});
  await startToMenu(page);
  await press(page, 'F2');
  await page.waitForFunction('kxOffered.length > 0', {timeout: kTimeout});
  const header = await page.evaluate((file) => kx.readFile(file).slice(0, 26), `${kUserFolder}/BILD.jpg`);
  const b = Buffer.from(header);
  assert.equal(b.toString('latin1', 0, 2), 'BM');
  assert.deepEqual([b.readInt32LE(18), Math.abs(b.readInt32LE(22))], [1024, 768]);
  assert.deepEqual(await page.evaluate('kxOffered'), ['KELDORAX.bmp']);
  await page.close();
}

// Until the first click the page says how to start, in the game's language,
// and why a recording it was given cannot play: only this host's are taken.
const kStartLines = [
  {query: '', line: 'Klicken zum Spielen'},
  {query: '?lang=en', line: 'Click to play'},
  {query: `?replay=/replays/${path.basename(replays[0])}`, line: 'Klicken zum Abspielen'},
  {query: '?replay=/nowhere.kxr',
   line: 'Die Aufnahme kann nicht geladen werden: 404 Not Found'},
  {query: '?lang=en&replay=http://192.0.2.1/menu.kxr',
   line: 'The recording cannot be loaded: not on this host'},
];

async function startLineSpeaksTheLanguage(browser, url) {
  for (const {query, line} of kStartLines) {
    const page = await openPage(browser, url + query);
    assert.equal(await page.$eval('#line', (e) => e.textContent), line, `the start line of ${query}`);
    assert.equal(await page.title(), 'KELDORAX');
    await page.close();
  }
}

function verifiedFrames(replay) {
  const out = execFileSync(verifier, ['--verify', replay], {encoding: 'utf8'});
  const m = /^verified: (\d+) frames$/m.exec(out);
  assert.ok(m, `the verifier says: ${out}`);
  return Number(m[1]);
}

// The recording plays in the page on the game's own digests: a drift from
// the digests it carries ends the playback with 1 and says so.
// Hands the page a recording the way a player does: by its address, or by
// dropping the file on the page.
const kHandOver = {
  url: (browser, url, replay) =>
    openPage(browser, `${url}?replay=/replays/${path.basename(replay)}`),
  drop: async (browser, url, replay) => {
    const page = await openPage(browser, url);
    const bytes = Array.from(fs.readFileSync(replay));
    await page.evaluate((name, bytes) => {
      const dt = new DataTransfer();
      dt.items.add(new File([new Uint8Array(bytes)], name));
      document.dispatchEvent(new DragEvent('drop', {dataTransfer: dt, bubbles: true}));
    }, path.basename(replay), bytes);
    await page.waitForFunction('kx.replay !== null', {timeout: kTimeout});
    return page;
  },
};

async function replayPlaysAsVerified(browser, url, replay, how) {
  const frames = verifiedFrames(replay);
  const page = await kHandOver[how](browser, url, replay);
  await page.click('#start');
  await page.waitForFunction('kx.exitCode !== null',
                             {timeout: kTimeout + (frames / 60) * 3000, polling: 250});
  const result = await page.evaluate(() => ({
    code: kx.exitCode,
    frames: kx.sessionFrames(),
    log: kx.log,
  }));
  assert.equal(result.code, 0, `${replay} played without drift: ${result.log.join(' | ')}`);
  assert.equal(result.frames, frames, `${replay}: the page took as many frames as the verifier`);
  await page.close();
}

async function main() {
  fs.rmSync(workDir, {recursive: true, force: true});
  fs.mkdirSync(workDir, {recursive: true});
  const extra = {};
  for (const r of replays) extra[`/replays/${path.basename(r)}`] = path.resolve(r);
  const {server, url} = await serve(path.resolve(pageDir), extra);
  const browser = await openBrowser(path.join(workDir, 'profile'));
  const cases = [
    ['the start line speaks the language', () => startLineSpeaksTheLanguage(browser, url)],
    ['a saved game survives a reload', () => savedGameSurvivesReload(browser, url)],
    ['F2 offers the screenshot', () => screenshotIsOffered(browser, url)],
    ['Esc under the pointer lock saves', () => lockEndedByEscSaves(browser, url)],
    ['a hidden tab holds the game', () => hiddenTabHoldsTheGame(browser, url)],
    // Every recording by its address, the first one dropped as well.
    ...replays.map((r) => [`${path.basename(r)} by its address plays as verified`,
                           () => replayPlaysAsVerified(browser, url, r, 'url')]),
    [`${path.basename(replays[0])} dropped on the page plays as verified`,
     () => replayPlaysAsVerified(browser, url, replays[0], 'drop')],
  ];
  let failed = 0;
  try {
    for (const [name, run] of cases) {
      const started = Date.now();
      try {
        await run();
        console.log(`ok: ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
      } catch (e) {
        ++failed;
        console.error(`FAILED: ${name}: ${e.message}`);
      }
    }
  } finally {
    await browser.close();
    server.close();
  }
  process.exit(failed ? 1 : 0);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
