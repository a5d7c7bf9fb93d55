// The web page's frame rate in headless Chromium with software WebGL: the
// menu over the attract-mode background, then a game in play, at each
// window size. Prints the 5th percentile and the median of the frames per
// second (from the gaps between the game's own flips, sampled on the page),
// and the page's files with their sizes.
//
//   node bench/web_fps.js [PAGE_FOLDER] [SECONDS]
//
// Run from the repository after scripts/build-web.sh and
// (cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci).
'use strict';
const fs = require('fs');
const path = require('path');
const root = path.resolve(__dirname, '..');
const puppeteer = require(path.join(root, 'tests/web/node_modules/puppeteer-core'));
const {serve} = require(path.join(root, 'tests/web/serve.js'));

const pageDir = path.resolve(process.argv[2] || path.join(root, 'build/web/page'));
const seconds = Number(process.argv[3] || 10);
const kSizes = [[1024, 768], [1920, 1080]];

function percentile(sorted, p) {
  return sorted[Math.min(sorted.length - 1, Math.floor((sorted.length * p) / 100))];
}

// Frames per second of each shown frame over `seconds`, measured on the
// page from the flip counter at every animation frame.
async function sampleFps(page, seconds) {
  return page.evaluate((ms) => new Promise((resolve) => {
    const gaps = [];
    let lastFlips = kx.flips();
    let lastTime = performance.now();
    const end = lastTime + ms;
    function tick(now) {
      const flips = kx.flips();
      if (flips > lastFlips) {
        gaps.push((now - lastTime) / (flips - lastFlips));
        lastFlips = flips;
        lastTime = now;
      }
      if (now < end) requestAnimationFrame(tick);
      else resolve(gaps.map((g) => 1000 / g));
    }
    requestAnimationFrame(tick);
  }), seconds * 1000);
}

async function press(page, key) {
  await page.keyboard.down(key);
  await new Promise((r) => setTimeout(r, 100));
  await page.keyboard.up(key);
  await new Promise((r) => setTimeout(r, 100));
}

async function measure(browser, url, [w, h]) {
  const page = await browser.newPage();
  await page.setViewport({width: w, height: h});
  await page.goto(url);
  await page.waitForFunction('kx.ready', {timeout: 120000});
  await page.click('#start');
  await page.waitForFunction('kx.flips() > 10', {timeout: 120000});
  await press(page, 'Escape');  // the intro
  await new Promise((r) => setTimeout(r, 1000));
  const rows = [];
  const report = (what, fps) => {
    fps.sort((a, b) => a - b);
    rows.push(`${w}x${h} ${what}: p5 ${percentile(fps, 5).toFixed(1)} fps, ` +
              `median ${percentile(fps, 50).toFixed(1)} fps (${fps.length} frames)`);
  };
  report('menu', await sampleFps(page, seconds));
  await press(page, 'Enter');  // SPIELEN
  await press(page, 'Enter');  // NEUES SPIEL
  await page.mouse.down();     // flying and firing
  report('game', await sampleFps(page, seconds));
  await page.mouse.up();
  await page.close();
  return rows;
}

async function main() {
  const {server, url} = await serve(pageDir);
  const profile = fs.mkdtempSync(path.join(require('os').tmpdir(), 'kx-bench-'));
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--no-first-run', '--disable-quic', `--user-data-dir=${profile}`,
                '--autoplay-policy=no-user-gesture-required', '--window-size=1920,1080'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({executablePath: '/usr/bin/chromium', headless: true, args});
  try {
    for (const size of kSizes) for (const row of await measure(browser, url, size)) console.log(row);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
  let total = 0;
  console.log('page files:');
  for (const f of fs.readdirSync(pageDir).sort()) {
    const size = fs.statSync(path.join(pageDir, f)).size;
    total += size;
    console.log(`  ${f.padEnd(16)} ${String(size).padStart(9)} bytes`);
  }
  console.log(`  ${'total'.padEnd(16)} ${String(total).padStart(9)} bytes`);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
