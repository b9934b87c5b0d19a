// The web build's figures in headless Chromium, one "name: value unit" line each: the time from
// asking for the page to the game's first frame on two emulated phone networks (Chromium's network
// emulation, an empty cache each time), and the frame rate of the race at 390 x 844 CSS pixels at
// device pixel ratios 1 and 3 (with their ratio), the two pages measured in turns.
//   node tools/web/bench-web.mjs [SITE_DIR]      (default: build-web/site)
// playwright-core comes from tests/browser/node_modules (tests/browser/run.sh installs it).
import { spawn } from 'node:child_process';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '..', '..');
const siteDir = path.resolve(process.argv[2] || path.join(root, 'build-web', 'site'));
const { chromium } = createRequire(path.join(root, 'tests', 'browser', 'package.json'))('playwright-core');

const networks = [
    { name: '10mbit', downloadBitsPerSecond: 10e6, latencyMs: 40 },
    { name: '4mbit', downloadBitsPerSecond: 4e6, latencyMs: 80 },
];
const phone = { width: 390, height: 844 };
const limitMs = 120000;

function startServer() {
    return new Promise((resolve, reject) => {
        const child = spawn('python3', ['-u', path.join(here, 'serve.py'), '--port', '0', siteDir],
                            { stdio: ['ignore', 'pipe', 'ignore'] });
        let output = '';
        child.stdout.on('data', (chunk) => {
            output += chunk.toString();
            const match = /port (\d+)/.exec(output);
            if (match) resolve({ child, url: `http://127.0.0.1:${match[1]}/` });
        });
        child.on('exit', (code) => reject(new Error(`the web server stopped (${code})`)));
    });
}

async function newPhonePage(browser, scale) {
    const context = await browser.newContext({ viewport: phone, deviceScaleFactor: scale, hasTouch: true, isMobile: true });
    return { context, page: await context.newPage() };
}

async function secondsToFirstFrame(browser, url, network) {
    const { context, page } = await newPhonePage(browser, 3);
    try {
        const cdp = await context.newCDPSession(page);
        await cdp.send('Network.enable');
        await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
        await cdp.send('Network.emulateNetworkConditions', {
            offline: false,
            latency: network.latencyMs,
            downloadThroughput: network.downloadBitsPerSecond / 8,
            uploadThroughput: network.downloadBitsPerSecond / 8,
        });
        const start = Date.now();
        await page.goto(url);
        await page.waitForFunction(() => window.paragliderTest && window.paragliderTest.frames >= 1, null,
                                   { timeout: limitMs, polling: 10 });
        return (Date.now() - start) / 1000;
    } finally {
        await context.close();
    }
}

// A page whose game has played until its render scale has settled (unchanged for a few seconds, at
// most `settleLimitMs`), so that each page is measured at rest, then frozen (Chromium's page
// lifecycle: no script, no animation frames) until it is measured. Settling is kept short, as the
// turns must fall within the race: a turn that ends on the race's end screen is left out.
const settleLimitMs = 6000;
const restMs = 2000;
async function settledPage(browser, url, scale) {
    const { context, page } = await newPhonePage(browser, scale);
    const cdp = await context.newCDPSession(page);
    await page.goto(url);
    await page.waitForFunction(() => window.paragliderTest && window.paragliderTest.frames > 60, null,
                               { timeout: limitMs });
    await page.evaluate(([limit, rest]) => new Promise((resolve) => {
        const start = performance.now();
        let scale = window.paragliderTest.summary().render_scale;
        let since = start;
        const timer = setInterval(() => {
            const now = performance.now();
            const current = window.paragliderTest.summary().render_scale;
            if (current !== scale) {
                scale = current;
                since = now;
            }
            if (now - since >= rest || now - start >= limit) {
                clearInterval(timer);
                resolve();
            }
        }, 250);
    }), [settleLimitMs, restMs]);
    await cdp.send('Page.setWebLifecycleState', { state: 'frozen' });
    return { context, page, cdp, scale, rates: [] };
}

// Frames per second of a frozen page over `seconds`, after a second to pick up again.
async function measureRate(entry, seconds) {
    await entry.cdp.send('Page.setWebLifecycleState', { state: 'active' });
    await entry.page.waitForTimeout(1000);
    const rate = await entry.page.evaluate((ms) => new Promise((resolve) => {
        const startFrames = window.paragliderTest.frames;
        const start = performance.now();
        setTimeout(() => {
            resolve((window.paragliderTest.frames - startFrames) * 1000 / (performance.now() - start));
        }, ms);
    }), seconds * 1000);
    // The race's end is another screen, with other costs: a turn that ends there is not the race's.
    const inRace = (await entry.page.evaluate(() => window.paragliderTest.summary().game_mode)) === 'PLAY';
    await entry.cdp.send('Page.setWebLifecycleState', { state: 'frozen' });
    return inRace ? rate : null;
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// The two pages take turns, a few seconds each, so that both see the same load on a shared machine;
// the ratio is the median of the turns' ratios (of the turns both pages spent in the race). The
// turns go to standard error.
async function frameRates(browser, url, rounds) {
    const pages = [await settledPage(browser, url, 1), await settledPage(browser, url, 3)];
    try {
        for (let round = 0; round < rounds; ++round) {
            for (const entry of pages) entry.rates.push(await measureRate(entry, 3));
        }
        const [one, three] = pages;
        const shown = (rates) => rates.map((rate) => (rate === null ? 'ended' : rate.toFixed(1))).join(' ');
        console.error(`bench-web: turns at ratio 1: ${shown(one.rates)}; at ratio 3: ${shown(three.rates)}`);
        const raced = (rates) => rates.filter((rate) => rate !== null);
        const both = one.rates.map((rate, i) => (rate !== null && three.rates[i] !== null ? three.rates[i] / rate : null));
        return { dpr1: median(raced(one.rates)), dpr3: median(raced(three.rates)), ratio: median(raced(both)) };
    } finally {
        for (const entry of pages) await entry.context.close();
    }
}

const { child: server, url } = await startServer();
const browser = await chromium.launch({
    executablePath: process.env.PARAGLIDER_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--disable-quic',
           '--no-first-run'],
});
try {
    for (const network of networks) {
        const seconds = await secondsToFirstFrame(browser, url, network);
        console.log(`web_first_frame_${network.name}: ${seconds.toFixed(2)} s`);
    }
    const rates = await frameRates(browser, url, 5);
    console.log(`web_fps_dpr1: ${rates.dpr1.toFixed(1)} fps`);
    console.log(`web_fps_dpr3: ${rates.dpr3.toFixed(1)} fps`);
    console.log(`web_fps_dpr3_to_dpr1: ${rates.ratio.toFixed(2)} ratio`);
} finally {
    await browser.close();
    server.kill();
}
