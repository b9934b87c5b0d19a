// The web build's figures in headless Chromium, one "name: value unit" line each: the time from
// asking for the page to the game's first frame on two emulated phone networks (Chromium's network
// emulation, an empty cache each time), and the frame rate of the race at 390 x 844 CSS pixels at
// device pixel ratios 1 and 3 (with their ratio).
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

async function framesPerSecond(browser, url, scale) {
    const { context, page } = await newPhonePage(browser, scale);
    try {
        await page.goto(url);
        await page.waitForFunction(() => window.paragliderTest && window.paragliderTest.frames > 60, null,
                                   { timeout: limitMs });
        return await page.evaluate(() => new Promise((resolve) => {
            const startFrames = window.paragliderTest.frames;
            const start = performance.now();
            setTimeout(() => {
                resolve((window.paragliderTest.frames - startFrames) * 1000 / (performance.now() - start));
            }, 5000);
        }));
    } finally {
        await context.close();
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
    const fps1 = await framesPerSecond(browser, url, 1);
    const fps3 = await framesPerSecond(browser, url, 3);
    console.log(`web_fps_dpr1: ${fps1.toFixed(1)} fps`);
    console.log(`web_fps_dpr3: ${fps3.toFixed(1)} fps`);
    console.log(`web_fps_dpr3_to_dpr1: ${(fps3 / fps1).toFixed(2)} ratio`);
} finally {
    await browser.close();
    server.kill();
}
