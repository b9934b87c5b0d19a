// What a browser test of the web build needs around its checks: the project's own web server on
// 127.0.0.1, Debian's Chromium through playwright-core, a phone-sized page of the game with its
// test hook running, and finger taps at the game's pixels.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const chromiumPath = process.env.PARAGLIDER_CHROMIUM || '/usr/bin/chromium';

// The phone the pages run on: CSS pixels and the pixel ratio.
export const phone = { width: 360, height: 640, scale: 2 };
// Bounds on how long the page may take to get somewhere, so that a broken build fails instead of
// hanging; no check depends on how fast anything runs.
export const limits = { startMs: 120000, frameMs: 30000 };

export function siteFolder(argument) {
    return path.resolve(argument || path.join(here, '..', '..', 'build-web', 'site'));
}

// The project's server (it sends the pre-compressed forms, as ./play --web does) on a free port.
function serve(folder) {
    return new Promise((resolve, reject) => {
        const script = path.join(here, '..', '..', 'tools', 'web', 'serve.py');
        const server = spawn('python3', ['-u', script, '--bind', '127.0.0.1', '--port', '0', folder],
                             { stdio: ['ignore', 'pipe', 'pipe'] });
        let said = '';
        server.stdout.on('data', function listen(chunk) {
            said += chunk.toString();
            const port = /port (\d+)/.exec(said);
            if (!port) return;
            server.stdout.off('data', listen);
            resolve({ server, url: `http://127.0.0.1:${port[1]}/` });
        });
        server.stderr.on('data', () => {});  // its request lines
        server.on('exit', (code) => reject(new Error(`the web server stopped (${code}): ${said}`)));
    });
}

// Starts the server and the browser for a site folder; `close()` ends both.
export async function startGameSite(folder) {
    assert.ok(existsSync(path.join(folder, 'index.html')), `no web build in ${folder}`);
    assert.ok(existsSync(chromiumPath), `no Chromium at ${chromiumPath}`);
    const { server, url } = await serve(folder);
    // The machine's network is closed: no background traffic. Playwright adds --no-sandbox itself.
    const browser = await chromium.launch({
        executablePath: chromiumPath,
        headless: true,
        args: ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--disable-quic',
               '--no-first-run'],
    });
    return {
        url,
        browser,
        async close() {
            await browser.close();
            server.kill();
        },
    };
}

// A phone page of the game at `query`, once its test hook counts frames; a page error on the way
// fails at once rather than at the time limit.
export async function openGamePage(site, query = '') {
    const context = await site.browser.newContext({
        viewport: { width: phone.width, height: phone.height },
        deviceScaleFactor: phone.scale,
        hasTouch: true,
        isMobile: true,
    });
    const page = await context.newPage();
    const pageErrors = [];
    page.on('pageerror', (error) => pageErrors.push(String(error)));
    await page.goto(site.url + query);
    const started = page.waitForFunction(() => window.paragliderTest && window.paragliderTest.frames > 10, null,
                                         { timeout: limits.startMs });
    const broke = new Promise((_, reject) => page.once('pageerror', (error) => reject(new Error(`the page stopped: ${error}`))));
    broke.catch(() => {});
    await Promise.race([started, broke]);
    const cdp = await context.newCDPSession(page);
    return {
        context,
        page,
        pageErrors,
        summary: () => page.evaluate(() => window.paragliderTest.summary()),
        // Waits until the game has played `count` more frames.
        async frames(count) {
            const from = await page.evaluate(() => window.paragliderTest.frames);
            await page.waitForFunction((target) => window.paragliderTest.frames >= target, from + count,
                                       { timeout: limits.frameMs });
        },
        // A finger tap at a place in the game's pixels (origin bottom left), held for two frames.
        async tapAt([x, y]) {
            const point = { x: x / phone.scale, y: phone.height - y / phone.scale, id: 1, radiusX: 4, radiusY: 4, force: 1 };
            await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] });
            await this.frames(2);
            await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
            await this.frames(2);
        },
    };
}

// A PNG's pixels as RGBA bytes, decoded by the page itself (the browser has the decoder).
export async function pngPixels(page, png) {
    const base64 = await page.evaluate(async (encoded) => {
        const image = new Image();
        image.src = `data:image/png;base64,${encoded}`;
        await image.decode();
        const canvas = document.createElement('canvas');
        canvas.width = image.width;
        canvas.height = image.height;
        const context = canvas.getContext('2d');
        context.drawImage(image, 0, 0);
        const { data } = context.getImageData(0, 0, image.width, image.height);
        let text = '';
        for (let i = 0; i < data.length; i += 0x8000) text += String.fromCharCode(...data.subarray(i, i + 0x8000));
        return btoa(text);
    }, png.toString('base64'));
    return Buffer.from(base64, 'base64');
}

// The mean brightness (0 to 255) of a PNG's pixels.
export async function meanBrightness(page, png) {
    const data = await pngPixels(page, png);
    let sum = 0;
    for (let i = 0; i < data.length; i += 4) sum += (data[i] + data[i + 1] + data[i + 2]) / 3;
    return sum / (data.length / 4);
}
