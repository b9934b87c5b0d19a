// The web build in headless Chromium (Debian's /usr/bin/chromium, driven by playwright-core): it
// starts and runs, a finger dragged on the canvas reaches the game's input in pixels (origin bottom
// left), a second finger does not take over, the mouse works too, the frame is drawn, the page's
// visibility pauses the game, and preferences live in localStorage (read back, saved, and a damaged
// value kept aside), a reminder is shown while the page is hidden once its time has come (the
// permission asked on a tap, never on load), and the event log is kept in localStorage; a rewarded
// house advert counts down and pays only when watched to its end, and a Japanese page shows the
// Japanese texts.
//   node web-game.test.mjs [SITE_DIR]     (default: ../../build-web/site)
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { limits, phone, pngPixels, siteFolder, startGameSite } from './game-page.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const siteDir = siteFolder(process.argv[2]);
const storageKey = 'com.velmora.paragliderrace/preferences.json';
// Bounds on how long the page may take to get somewhere, so that a broken build fails instead of
// hanging; no check depends on how fast anything runs.
const startLimitMs = limits.startMs;
const frameLimitMs = limits.frameMs;
const raceLimitMs = 180000;

let site;
let baseUrl;
let browser;

before(async () => {
    site = await startGameSite(siteDir);
    baseUrl = site.url;
    browser = site.browser;
});

after(async () => {
    if (site) await site.close();
});

// Opens the game on a phone page of its own context: `storage` goes into localStorage before the
// tab's first load (a reload keeps what the game saved), `scale` is the pixel ratio, `prepare(context,
// page)` runs before the page is asked for (routes, emulation), and `query` is added to the address.
// Unless `waitForGame` is false it returns once the game has played a few frames, at once when the
// page stops with an error. The page's console lines, their kinds and its errors are collected.
async function openGame({ storage = {}, query = '', locale, scale = phone.scale, prepare, waitForGame = true } = {}) {
    const context = await browser.newContext({
        viewport: { width: phone.width, height: phone.height },
        deviceScaleFactor: scale,
        hasTouch: true,
        isMobile: true,
        ...(locale ? { locale } : {}),
    });
    await context.addInitScript((entries) => {
        if (sessionStorage.getItem('paraglider-test-seeded')) return;
        sessionStorage.setItem('paraglider-test-seeded', '1');
        for (const [key, value] of Object.entries(entries)) localStorage.setItem(key, value);
    }, storage);
    const page = await context.newPage();
    const consoleLines = [];
    const consoleKinds = [];
    const pageErrors = [];
    page.on('console', (message) => {
        consoleLines.push(message.text());
        consoleKinds.push(message.type());
    });
    page.on('pageerror', (error) => pageErrors.push(String(error)));
    if (prepare) await prepare(context, page);
    if (!waitForGame) {
        await page.goto(baseUrl + query);
        return { context, page, consoleLines, consoleKinds, pageErrors };
    }
    // A page that stops with an error fails at once rather than at the time limit.
    let stopped;
    const failure = new Promise((_, reject) => {
        stopped = (error) => reject(new Error(`the page stopped: ${error}`));
        page.on('pageerror', stopped);
    });
    await page.goto(baseUrl + query);
    const running = page.waitForFunction(() => window.paragliderTest && window.paragliderTest.frames > 10, null, {
        timeout: startLimitMs,
    });
    try {
        await Promise.race([running, failure]);
    } finally {
        page.off('pageerror', stopped);
        failure.catch(() => {});
        running.catch(() => {});
    }
    return { context, page, consoleLines, consoleKinds, pageErrors };
}

const hook = (page) => page.evaluate(() => JSON.parse(JSON.stringify(window.paragliderTest)));

// Waits until the game has played `count` more frames.
async function playFrames(page, count) {
    const start = await page.evaluate(() => window.paragliderTest.frames);
    await page.waitForFunction((target) => window.paragliderTest.frames >= target, start + count, {
        timeout: frameLimitMs,
    });
}

// CSS pixels on the page to the game's pixels: origin bottom left, y up.
const toGame = (x, y) => ({ x: x * phone.scale, y: (phone.height - y) * phone.scale });

function assertPointerAt(pointer, cssX, cssY, what) {
    const expected = toGame(cssX, cssY);
    assert.ok(Math.abs(pointer.x - expected.x) <= 1 && Math.abs(pointer.y - expected.y) <= 1,
              `${what}: the game saw the pointer at (${pointer.x}, ${pointer.y}), expected (${expected.x}, ${expected.y})`);
}

// The share of the most common colour among the pixels of a PNG.
async function dominantColourShare(page, png) {
    const data = await pngPixels(page, png);
    const counts = new Map();
    let most = 0;
    for (let i = 0; i < data.length; i += 4) {
        const key = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
        const count = (counts.get(key) || 0) + 1;
        counts.set(key, count);
        most = Math.max(most, count);
    }
    return { share: most / (data.length / 4), colours: counts.size };
}

test('the game starts, fills the screen and draws a frame that is not one colour', async () => {
    const { context, page, pageErrors } = await openGame();
    try {
        const state = await hook(page);
        assert.deepEqual(state.canvas, { width: phone.width * phone.scale, height: phone.height * phone.scale });
        assert.equal(await page.locator('#loading').isVisible(), false, 'the loading screen is still shown');
        assert.equal(await page.locator('#fill').evaluate((bar) => parseFloat(bar.style.width)), 100, 'the progress bar did not fill');
        const summary = await page.evaluate(() => window.paragliderTest.summary());
        assert.equal(summary.scene, 'GameMain');
        const shot = await page.locator('#canvas').screenshot();
        const { share, colours } = await dominantColourShare(page, shot);
        assert.ok(share < 0.9, `one colour covers ${(share * 100).toFixed(1)}% of the frame (${colours} colours)`);
        assert.deepEqual(pageErrors, []);
    } finally {
        await context.close();
    }
});

test('a finger dragged on the canvas reaches the game; a second finger does not take over', async () => {
    const { context, page, pageErrors } = await openGame();
    try {
        const cdp = await context.newCDPSession(page);
        const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
        const finger = (id, x, y) => ({ x, y, id, radiusX: 4, radiusY: 4, force: 1 });

        await touch('touchStart', [finger(1, 100, 400)]);
        await playFrames(page, 2);
        let state = await hook(page);
        assert.equal(state.pointer.down, true, 'the game does not see the finger down');
        assertPointerAt(state.pointer, 100, 400, 'finger down');

        for (let step = 1; step <= 8; ++step) {
            await touch('touchMove', [finger(1, 100 + step * 10, 400 - step * 5)]);
            await playFrames(page, 1);
        }
        state = await hook(page);
        assertPointerAt(state.pointer, 180, 360, 'finger moved');

        // A second finger goes down and moves; the game keeps following the first one.
        await touch('touchStart', [finger(1, 180, 360), finger(2, 300, 100)]);
        await touch('touchMove', [finger(1, 180, 360), finger(2, 320, 80)]);
        await playFrames(page, 2);
        state = await hook(page);
        assert.equal(state.pointer.down, true);
        assertPointerAt(state.pointer, 180, 360, 'second finger down');
        // The first finger lifts while the second stays (a touchEnd naming the lifted finger): the
        // pointer is released, and the second finger moving on does not press it again.
        await touch('touchEnd', [finger(1, 180, 360)]);
        await touch('touchMove', [finger(2, 340, 60)]);
        await playFrames(page, 2);
        state = await hook(page);
        assert.equal(state.pointer.down, false, 'the second finger took over the pointer');
        await touch('touchEnd', []);
        await playFrames(page, 2);

        state = await hook(page);
        assert.equal(state.drags, 1, 'the game saw more or fewer drags than one');
        const drag = state.lastDrag;
        assert.equal(drag.ended, true);
        assertPointerAt({ x: drag.startX, y: drag.startY }, 100, 400, 'drag start');
        assertPointerAt({ x: drag.endX, y: drag.endY }, 180, 360, 'drag end');
        assert.ok(drag.frames >= 8, `the drag lasted ${drag.frames} frames in the game`);
        assert.deepEqual(pageErrors, []);
    } finally {
        await context.close();
    }
});

test('after the start signal a finger drag turns and climbs the glider, and the camera follows', async () => {
    const { context, page, pageErrors } = await openGame();
    try {
        // The countdown holds the glider still for 3.5 s of game time; wait until it flies.
        const start = await page.evaluate(() => window.paragliderTest.summary().player_position);
        await page.waitForFunction((z) => window.paragliderTest.summary().player_position[2] > z + 5, start[2], {
            timeout: startLimitMs,
        });
        const cdp = await context.newCDPSession(page);
        const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
        const finger = (x, y) => ({ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 });
        // Down in the middle, then a quarter of the screen to the right and a quarter up, held.
        await touch('touchStart', [finger(180, 320)]);
        await playFrames(page, 2);
        await touch('touchMove', [finger(270, 160)]);
        await playFrames(page, 10);
        const steering = await page.evaluate(() => window.paragliderTest.summary());
        const [pitch, heading] = steering.player_attitude;
        assert.ok(heading > 15 && heading <= 45, `the glider's heading is ${heading} after a drag to the right`);
        assert.ok(pitch < -15 && pitch >= -45, `the glider's pitch is ${pitch} after a drag up (nose up is negative)`);
        // The chase camera keeps its offset from the glider while it turns.
        const offset = steering.camera_offset;
        assert.ok(Math.abs(offset[0]) < 0.5 && Math.abs(offset[1] - 1) < 0.5 && Math.abs(offset[2] + 10) < 0.5,
                  `the camera sits at ${offset} from the glider`);
        const before = steering.player_position;
        await playFrames(page, 20);
        const after = await page.evaluate(() => window.paragliderTest.summary());
        assert.ok(after.player_position[0] > before[0] + 1, 'the glider does not fly to the right');
        assert.ok(after.player_position[1] > before[1] + 1, 'the glider does not climb');
        await touch('touchEnd', []);
        assert.deepEqual(pageErrors, []);
    } finally {
        await context.close();
    }
});

test('a tap on an input field opens the keyboard, typing fills it, Backspace deletes and Enter ends the edit', async () => {
    const { context, page, pageErrors } = await openGame({ query: '?scene=Demo' });
    try {
        const fieldText = async () => (await page.evaluate(() => window.paragliderTest.summary())).input_fields.NameField;
        assert.equal(await fieldText(), '');
        const cdp = await context.newCDPSession(page);
        const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
        // The demo's name field sits in the upper middle of the screen.
        await touch('touchStart', [{ x: 180, y: 153, id: 1 }]);
        await playFrames(page, 2);
        await touch('touchEnd', []);
        await playFrames(page, 3);
        // The hidden text box took the focus within the touch, which is what brings up a phone's keyboard.
        assert.equal(await page.evaluate(() => document.activeElement && document.activeElement.id),
                     'paraglider-text-entry');
        await page.keyboard.type('Skyあ');
        await playFrames(page, 3);
        assert.equal(await fieldText(), 'Skyあ');
        await page.keyboard.press('Backspace');
        await playFrames(page, 3);
        assert.equal(await fieldText(), 'Sky');
        await page.keyboard.press('Enter');
        await playFrames(page, 3);
        await page.keyboard.type('x');
        await playFrames(page, 3);
        assert.equal(await fieldText(), 'Sky', 'typing after Enter still reached the field');
        assert.notEqual(await page.evaluate(() => document.activeElement && document.activeElement.id),
                        'paraglider-text-entry', 'the text box kept the keyboard after the edit ended');
        assert.deepEqual(pageErrors, []);
    } finally {
        await context.close();
    }
});

test('a mouse drag reaches the game as well', async () => {
    const { context, page } = await openGame();
    try {
        await page.mouse.move(50, 500);
        await page.mouse.down();
        await playFrames(page, 2);
        await page.mouse.move(150, 450, { steps: 5 });
        await playFrames(page, 2);
        await page.mouse.up();
        await playFrames(page, 2);
        const state = await hook(page);
        assert.equal(state.drags, 1);
        assertPointerAt({ x: state.lastDrag.startX, y: state.lastDrag.startY }, 50, 500, 'mouse drag start');
        assertPointerAt({ x: state.lastDrag.endX, y: state.lastDrag.endY }, 150, 450, 'mouse drag end');
    } finally {
        await context.close();
    }
});

test('the page going to the background pauses the game and coming back resumes it', async () => {
    const { context, page } = await openGame();
    try {
        const setHidden = (hidden) => page.evaluate((value) => {
            Object.defineProperty(document, 'hidden', { configurable: true, get: () => value });
            Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (value ? 'hidden' : 'visible') });
            document.dispatchEvent(new Event('visibilitychange'));
        }, hidden);
        // Resolves after the browser has shown a few more animation frames.
        const animationFrames = (count) => page.evaluate((n) => new Promise((resolve) => {
            const next = (left) => (left === 0 ? resolve() : requestAnimationFrame(() => next(left - 1)));
            next(n);
        }), count);
        assert.equal((await hook(page)).paused, false);
        await setHidden(true);
        await page.waitForFunction(() => window.paragliderTest.paused === true, null, { timeout: frameLimitMs });
        const framesWhenHidden = (await hook(page)).frames;
        await animationFrames(10);
        assert.equal((await hook(page)).frames, framesWhenHidden, 'the game went on playing while hidden');
        await setHidden(false);
        await page.waitForFunction(() => window.paragliderTest.paused === false, null, { timeout: frameLimitMs });
        await playFrames(page, 5);
    } finally {
        await context.close();
    }
});

test('saved preferences are read from localStorage and written back as the save file JSON', async () => {
    const saved = JSON.stringify({ format: 1, values: { CoinCount: { int: 123 } } });
    const { context, page } = await openGame({ storage: { [storageKey]: saved } });
    try {
        const summary = await page.evaluate(() => window.paragliderTest.summary());
        assert.equal(summary.coins, 123);
        const stored = JSON.parse(await page.evaluate((key) => localStorage.getItem(key), storageKey));
        assert.equal(stored.format, 1);
        assert.deepEqual(stored.values.CoinCount, { int: 123 });
        assert.ok(Object.keys(stored.values).length > 1, 'the game wrote back no state of its own');
    } finally {
        await context.close();
    }
});

test('a damaged saved value is kept aside under a free key, never overwritten, and logged', async () => {
    const { context, page, consoleLines } = await openGame({
        storage: { [storageKey]: '{"format": 1, "values": {', [`${storageKey}.damaged-1`]: 'an older damaged value' },
    });
    try {
        const read = (key) => page.evaluate((k) => localStorage.getItem(k), key);
        assert.equal(await read(`${storageKey}.damaged-1`), 'an older damaged value');
        assert.equal(await read(`${storageKey}.damaged-2`), '{"format": 1, "values": {');
        const fresh = JSON.parse(await read(storageKey));
        assert.equal(fresh.format, 1);
        assert.deepEqual(fresh.values.CoinCount, { int: 0 });
        assert.ok(consoleLines.some((line) => line.includes(`kept as '${storageKey}.damaged-2'`)),
                  `no log line about the damaged value in:\n${consoleLines.join('\n')}`);
    } finally {
        await context.close();
    }
});

test('the game log\'s info lines reach the console as info, not as errors', async () => {
    const { context, consoleLines, consoleKinds } = await openGame();
    try {
        const kindOf = (line) => consoleKinds[consoleLines.indexOf(line)];
        const infoLines = consoleLines.filter((line) => line.startsWith('[info] '));
        assert.ok(infoLines.length > 0, `no info line in:\n${consoleLines.join('\n')}`);
        for (const line of infoLines) assert.equal(kindOf(line), 'info', line);
    } finally {
        await context.close();
    }
});

test('on the skin collection a finger flings the grid to its end and a tap selects an owned skin there', async () => {
    // Skin 30 is owned; it sits in the eighth of the grid's nine rows, out of sight at first.
    const saved = JSON.stringify({ format: 1, values: { ItemObj30: { int: 1 } } });
    const { context, page, pageErrors } = await openGame({ query: '?scene=ItemCollection', storage: { [storageKey]: saved } });
    try {
        const grid = async () => (await page.evaluate(() => window.paragliderTest.summary())).scroll_areas.ScrollView;
        assert.equal((await grid()).offset, 0);
        const cdp = await context.newCDPSession(page);
        const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
        const finger = (x, y) => ({ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 });
        // Quick upward swipes over the grid, released while moving: a move every 16 ms as a finger
        // makes them, sent from inside the page so that no round trip to the test slows them down.
        const swipe = async () => {
            await page.evaluate(async () => {
                const canvas = document.querySelector('#canvas');
                const at = (y) => new Touch({ identifier: 1, target: canvas, clientX: 180, clientY: y, radiusX: 4, radiusY: 4, force: 1 });
                const send = (type, y, held) => canvas.dispatchEvent(new TouchEvent(type, {
                    touches: held ? [at(y)] : [], targetTouches: held ? [at(y)] : [], changedTouches: [at(y)],
                    bubbles: true, cancelable: true }));
                const frames = (n) => new Promise((resolve) => {
                    const next = (left) => (left === 0 ? resolve() : requestAnimationFrame(() => next(left - 1)));
                    next(n);
                });
                const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
                send('touchstart', 600, true);
                await frames(2);
                for (let step = 1; step <= 6; ++step) {
                    await pause(16);
                    send('touchmove', 600 - step * 55, true);
                }
                await pause(16);
                send('touchend', 600 - 6 * 55, false);
            });
            await playFrames(page, 1);
            return (await grid()).offset;
        };
        // The finger moves 330 CSS pixels, 990 reference pixels: the grid goes further on its own.
        const dragged = 6 * 55 * 3;
        const released = await swipe();
        assert.ok(released > 300, `the drag scrolled the grid by ${released} reference pixels`);
        await page.waitForFunction((beyond) => window.paragliderTest.summary().scroll_areas.ScrollView.offset > beyond,
                                   dragged + 50, { timeout: frameLimitMs });
        for (let more = 0; more < 4 && (await grid()).offset < (await grid()).range; ++more) {
            await swipe();
            await playFrames(page, 30);
        }
        await page.waitForFunction(() => {
            const area = window.paragliderTest.summary().scroll_areas.ScrollView;
            return area.offset === area.range;
        }, null, { timeout: frameLimitMs });
        assert.equal(await page.evaluate(() => window.paragliderTest.summary().skin), 'ItemObj1');
        // At the end of the grid skin 30 (second column, eighth row) is centred 410 reference pixels
        // from the left and 425 from the bottom; the screen shows 3 reference pixels per CSS pixel.
        await touch('touchStart', [finger(410 / 3, phone.height - 425 / 3)]);
        await playFrames(page, 2);
        await touch('touchEnd', []);
        await playFrames(page, 3);
        assert.equal(await page.evaluate(() => window.paragliderTest.summary().skin), 'ItemObj30');
        const stored = JSON.parse(await page.evaluate((key) => localStorage.getItem(key), storageKey));
        assert.deepEqual(stored.values.SelectObj, { string: 'ItemObj30' }, 'the selection is saved for the next race');
        assert.deepEqual(pageErrors, []);
    } finally {
        await context.close();
    }
});

test('with notifications allowed, a reminder whose time has come is shown while the page is hidden', async () => {
    const { context, page } = await openGame();
    try {
        await context.grantPermissions(['notifications'], { origin: baseUrl });
        // Notes each notification the page shows (and closes), then shows it as usual.
        await page.evaluate(() => {
            const Real = window.Notification;
            window.shownReminders = [];
            window.Notification = class extends Real {
                constructor(title, options) {
                    super(title, options);
                    this.record = { title, body: options.body, number: options.data.number, closed: false };
                    window.shownReminders.push(this.record);
                }
                close() {
                    this.record.closed = true;
                    super.close();
                }
            };
        });
        const setHidden = (hidden) => page.evaluate((value) => {
            Object.defineProperty(document, 'hidden', { configurable: true, get: () => value });
            Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (value ? 'hidden' : 'visible') });
            document.dispatchEvent(new Event('visibilitychange'));
        }, hidden);
        await setHidden(true);
        await page.waitForFunction(() => window.paragliderTest.paused === true, null, { timeout: frameLimitMs });
        const leftAt = await page.evaluate(() => Date.now());
        await page.waitForTimeout(1500);
        assert.equal(await page.evaluate(() => window.shownReminders.length), 0, 'nothing before its time');

        await page.clock.setFixedTime(leftAt + (86400 + 5) * 1000);  // a day later
        await page.waitForFunction(() => window.shownReminders.length > 0, null, { timeout: frameLimitMs });
        const shown = await page.evaluate(() => window.shownReminders.map((r) => ({ ...r })));
        assert.deepEqual(shown, [{
            title: 'Paraglider Race',
            body: 'Time for another flight?\nA new course is waiting for you.',
            number: 1,
            closed: false,
        }]);

        await setHidden(false);
        await page.waitForFunction(() => window.shownReminders.every((r) => r.closed), null, { timeout: frameLimitMs });
    } finally {
        await context.close();
    }
});

test('the notification permission is asked on a player\'s tap, never on page load or during a drag', async () => {
    const { context, page } = await openGame({
        // The permission is not decided yet, and each request is noted instead of shown.
        prepare: (context) => context.addInitScript(() => {
            window.permissionRequests = 0;
            Object.defineProperty(Notification, 'permission', { configurable: true, get: () => 'default' });
            Notification.requestPermission = () => {
                window.permissionRequests += 1;
                return Promise.resolve('default');
            };
        }),
    });
    try {
        const requests = () => page.evaluate(() => window.permissionRequests);
        await playFrames(page, 20);
        assert.equal(await requests(), 0, 'asked as the page loaded');
        const cdp = await context.newCDPSession(page);
        const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
        await touch('touchStart', [{ x: 180, y: 400, id: 1 }]);
        for (let step = 1; step <= 5; ++step) {
            await touch('touchMove', [{ x: 180 + step * 20, y: 400, id: 1 }]);
            await playFrames(page, 1);
        }
        await touch('touchEnd', []);
        await playFrames(page, 5);
        assert.equal(await requests(), 0, 'asked during a drag');
        await page.touchscreen.tap(180, 400);
        await page.waitForFunction(() => window.permissionRequests > 0, null, { timeout: frameLimitMs });
        await page.touchscreen.tap(200, 420);
        await playFrames(page, 5);
        assert.equal(await requests(), 1, 'asked again on a later tap');
    } finally {
        await context.close();
    }
});

test('the event log lives in localStorage: the start of the race is one JSON line there', async () => {
    const { context, page } = await openGame();
    try {
        const lines = await page.evaluate(() =>
            (localStorage.getItem('com.velmora.paragliderrace/events.jsonl') || '').split('\n').filter((l) => l));
        const events = lines.map((line) => JSON.parse(line));
        const start = events.find((event) => event.kind === 'progression' && event.name === 'Start');
        assert.ok(start, `no Start in:\n${lines.join('\n')}`);
        assert.deepEqual(start.parameters, { status: 'complete' });
        assert.equal(typeof start.seq, 'number');
        assert.equal(start.session.length, 32);
    } finally {
        await context.close();
    }
});

// The house adverts, shown as a player build shows them: quick to load, a two-second countdown.
const advertQuery = '?ads=show&adLoadSeconds=0.2&adRewardSeconds=2';
const adverts = async (page) => (await page.evaluate(() => window.paragliderTest.summary())).adverts;

// The share of a PNG's pixels within `tolerance` of a colour (in each channel).
async function colourShare(page, png, [r, g, b], tolerance) {
    const data = await pngPixels(page, png);
    let near = 0;
    for (let i = 0; i < data.length; i += 4) {
        if (Math.abs(data[i] - r) <= tolerance && Math.abs(data[i + 1] - g) <= tolerance &&
            Math.abs(data[i + 2] - b) <= tolerance)
            ++near;
    }
    return near / (data.length / 4);
}

async function showRewardedAdvert(page) {
    await page.waitForFunction(() => window.paragliderTest.summary().adverts.banner, null, { timeout: frameLimitMs });
    await playFrames(page, 20);
    await page.evaluate(() => window.paragliderTest.command('show-rewarded-ad'));
    await page.waitForFunction(() => {
        const full = window.paragliderTest.summary().adverts.full_screen;
        return full && full.format === 'rewarded';
    }, null, { timeout: frameLimitMs });
}

// A finger tap on the advert's close control, found where the game laid it out.
async function tapAdvertClose(context, page) {
    const [x, y] = (await adverts(page)).full_screen.close;
    const cdp = await context.newCDPSession(page);
    const point = { x: x / phone.scale, y: phone.height - y / phone.scale, id: 1, radiusX: 4, radiusY: 4, force: 1 };
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] });
    await playFrames(page, 2);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await page.waitForFunction(() => !window.paragliderTest.summary().adverts.full_screen, null, { timeout: frameLimitMs });
}

test('a rewarded house advert covers the screen, counts down and pays; closed early it pays nothing', async () => {
    const { context, page, pageErrors } = await openGame({ query: advertQuery });
    try {
        assert.equal((await adverts(page)).debug_skip, false, 'the page asked for real adverts');
        await showRewardedAdvert(page);
        assert.equal((await adverts(page)).full_screen.countdown, 'Reward in 2');
        await tapAdvertClose(context, page);
        await page.waitForTimeout(2500);
        await playFrames(page, 5);
        let state = await adverts(page);
        assert.equal(state.reward_flg, false, 'closed early, nothing is paid');
        assert.equal(state.reward_show_flg, false, 'the reward button works again');

        await showRewardedAdvert(page);
        await page.waitForFunction(() => window.paragliderTest.summary().adverts.full_screen.countdown === 'Reward in 1',
                                   null, { timeout: frameLimitMs });
        assert.equal((await adverts(page)).reward_flg, false, 'nothing is paid while it counts down');
        const shot = await page.locator('#canvas').screenshot();
        const share = await colourShare(page, shot, [15, 36, 77], 24);
        assert.ok(share > 0.4, `the advert's dark blue backdrop covers ${(share * 100).toFixed(1)}% of the screen`);
        await page.waitForFunction(() => window.paragliderTest.summary().adverts.reward_flg, null, { timeout: frameLimitMs });
        assert.equal((await adverts(page)).full_screen.countdown, 'Reward earned!');
        await tapAdvertClose(context, page);
        state = await adverts(page);
        assert.equal(state.reward_flg, true, 'watched to its end, the reward waits for its screen');
        assert.deepEqual(pageErrors, []);
    } finally {
        await context.close();
    }
});

// The text of one id of the language table, as the game loads it: column 0 Japanese.
function languageText(id, column) {
    const table = readFileSync(path.join(here, '..', '..', 'resources', 'Framework', 'CSV', 'Language.csv'), 'utf8');
    const records = table.replace(/^\uFEFF/, '').split(/\r\n|\r|\n/).filter((line) => line.length > 0);
    return records[id].split(',')[column].replaceAll('\\r\\n', '\n').replaceAll('\\n', '\n');
}

test('on a Japanese page the texts are Japanese: the advert-failure panel shows the Japanese text', async () => {
    const { context, page, pageErrors } = await openGame({ locale: 'ja-JP' });
    try {
        assert.equal((await adverts(page)).language, 0, 'the Japanese column is in use');
        await page.evaluate(() => window.paragliderTest.command('show-ads-failed-panel'));
        await page.waitForFunction(() => window.paragliderTest.summary().adverts.ads_failed_text !== null, null,
                                   { timeout: frameLimitMs });
        const adsFailed = 18;
        const text = (await adverts(page)).ads_failed_text;
        assert.equal(text, languageText(adsFailed, 0));
        assert.match(text, /[\u3040-\u30ff\u4e00-\u9fff]/, 'Japanese characters');
        assert.deepEqual(pageErrors, []);
    } finally {
        await context.close();
    }
});

test('after a race the clear screen\'s next-level button starts the next level, through the progress result when the meter fills', async () => {
    // A save one cleared level short of a full progress meter.
    const saved = JSON.stringify({ format: 1, values: { GameProgress: { int: 95 } } });
    const { context, page, pageErrors } = await openGame({ storage: { [storageKey]: saved } });
    try {
        const summary = () => page.evaluate(() => window.paragliderTest.summary());
        const cdp = await context.newCDPSession(page);
        const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
        // A finger tap on a button, at the place the game's layout gives it (game pixels to CSS pixels).
        const tap = async (button) => {
            await page.waitForFunction((name) => window.paragliderTest.summary().buttons[name], button,
                                       { timeout: frameLimitMs });
            const [x, y] = (await summary()).buttons[button];
            const at = { x: x / phone.scale, y: phone.height - y / phone.scale, id: 1, radiusX: 4, radiusY: 4, force: 1 };
            await touch('touchStart', [at]);
            await playFrames(page, 2);
            await touch('touchEnd', []);
            await playFrames(page, 2);
        };
        const decided = () => page.waitForFunction(() => ['CLEAR', 'FAILED'].includes(window.paragliderTest.summary().game_mode),
                                                   null, { timeout: raceLimitMs });
        // The game's scripted pilot flies the race; a lost one is played again through the retry button.
        await page.evaluate(() => window.paragliderTest.autopilot());
        await decided();
        for (let retries = 0; retries < 2 && (await summary()).game_mode === 'FAILED'; ++retries) {
            await tap('Canvas/GameFailedUI/BtnRetry');
            await page.waitForFunction(() => window.paragliderTest.summary().game_mode === 'PLAY', null, { timeout: frameLimitMs });
            await page.evaluate(() => window.paragliderTest.autopilot());
            await decided();
        }
        assert.equal((await summary()).game_mode, 'CLEAR', 'a race was won');
        assert.equal((await summary()).level, 1);
        await tap('Canvas/GameClearUI/ClearNext');
        // The meter is full: the progress result offers the next skin; its get button pays it.
        await page.waitForFunction(() => window.paragliderTest.summary().scene === 'ProgressResult', null,
                                   { timeout: frameLimitMs });
        await tap('Canvas/ImgGetBtn');
        await page.waitForFunction(() => {
            const s = window.paragliderTest.summary();
            return s.scene === 'GameMain' && s.game_mode === 'PLAY';
        }, null, { timeout: frameLimitMs });
        const next = await summary();
        assert.equal(next.level, 2, 'the next level started');
        assert.equal(next.stage, 'Stage/Stage2');
        const stored = JSON.parse(await page.evaluate((key) => localStorage.getItem(key), storageKey));
        assert.deepEqual(stored.values.NowLevel, { int: 2 });
        assert.deepEqual(stored.values.GameProgress, { int: 0 }, 'the progress result emptied the meter');
        assert.deepEqual(stored.values.ItemObj2, { int: 1 }, 'and paid the second skin');
        assert.deepEqual(pageErrors, []);
    } finally {
        await context.close();
    }
});

// A phone page whose background pack (paraglider-later.data) is held back until `release` is called.
async function openWithBackgroundPackHeld(storage = {}, query = '') {
    let release;
    const released = new Promise((resolve) => { release = resolve; });
    const encodings = {};
    const opened = await openGame({
        storage,
        query,
        waitForGame: false,
        prepare: async (context, page) => {
            await context.route('**/paraglider-later.data', async (route) => {
                await released;
                await route.continue();
            });
            page.on('response', (response) => {
                encodings[new URL(response.url()).pathname] = response.headers()['content-encoding'] || 'identity';
            });
        },
    });
    return { ...opened, encodings, release };
}

const laterData = (page) => page.evaluate(() => window.Module && window.Module.laterData);

test('the first race plays on the first download, compressed, and the rest arrives in the background', async () => {
    const { context, page, consoleLines, pageErrors, encodings, release } = await openWithBackgroundPackHeld();
    try {
        await page.waitForFunction(() => window.paragliderTest && window.paragliderTest.frames > 10, null,
                                   { timeout: startLimitMs });
        assert.equal(await laterData(page), 'loading', 'the background pack was not asked for, or not held');
        const summary = await page.evaluate(() => window.paragliderTest.summary());
        assert.equal(summary.stage, 'Stage/Stage1');
        for (const file of ['/paraglider.wasm', '/paraglider.js', '/paraglider.data']) {
            assert.ok(['br', 'gzip'].includes(encodings[file]), `${file} came as ${encodings[file]}`);
        }
        release();
        await page.waitForFunction(() => window.Module.laterData === 'ready', null, { timeout: startLimitMs });
        await playFrames(page, 5);
        // Every sound (Ogg Vorbis in the web build), picture and template the race asked for was there.
        const missing = consoleLines.filter((line) => line.startsWith('[error]'));
        assert.deepEqual(missing, []);
        assert.deepEqual(pageErrors, []);
    } finally {
        await context.close();
    }
});

test('a player saved on a later stage waits for the background pack, then flies that stage', async () => {
    const saved = JSON.stringify({ format: 1, values: { StageNum: { int: 2 }, NowLevel: { int: 2 } } });
    const { context, page, pageErrors, release } = await openWithBackgroundPackHeld({ [storageKey]: saved });
    try {
        await page.waitForFunction(() => window.Module && window.Module.laterData === 'loading', null,
                                   { timeout: startLimitMs });
        await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 500)));
        assert.equal((await hook(page)).frames, 0, 'the game played without the data of its stage');
        assert.equal(await page.locator('#loading').isVisible(), true, 'the wait shows no loading screen');
        release();
        await page.waitForFunction(() => window.paragliderTest.frames > 10, null, { timeout: startLimitMs });
        assert.equal(await page.locator('#loading').isVisible(), false);
        const summary = await page.evaluate(() => window.paragliderTest.summary());
        assert.equal(summary.stage, 'Stage/Stage2');
        assert.deepEqual(pageErrors, []);
    } finally {
        await context.close();
    }
});

test('the race screen\'s skins button, tapped before the background pack is in, waits on the loading screen and then opens the collection', async () => {
    const { context, page, consoleLines, pageErrors, release } = await openWithBackgroundPackHeld();
    try {
        const button = 'Canvas/BtnSkins';
        await page.waitForFunction((name) => window.paragliderTest && window.paragliderTest.frames > 10 &&
                                   window.paragliderTest.summary().buttons[name], button, { timeout: startLimitMs });
        assert.equal(await laterData(page), 'loading', 'the background pack was not asked for, or not held');
        const [x, y] = (await page.evaluate(() => window.paragliderTest.summary())).buttons[button];
        const cdp = await context.newCDPSession(page);
        const at = { x: x / phone.scale, y: phone.height - y / phone.scale, id: 1, radiusX: 4, radiusY: 4, force: 1 };
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [at] });
        await playFrames(page, 2);
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
        // The game holds (no frames) while it waits, so the wait is seen on the page.
        await page.locator('#loading').waitFor({ state: 'visible', timeout: frameLimitMs });
        assert.equal((await page.evaluate(() => window.paragliderTest.summary())).scene, 'GameMain');
        release();
        await page.waitForFunction(() => window.paragliderTest.summary().scene === 'ItemCollection', null,
                                   { timeout: startLimitMs });
        assert.equal(await page.locator('#loading').isVisible(), false);
        assert.deepEqual(consoleLines.filter((line) => line.startsWith('[error]')), []);
        assert.deepEqual(pageErrors, []);
    } finally {
        await context.close();
    }
});

// The scenes that come with the background pack (its index, paraglider-later.json: the reward screens
// and the showcases): started on their own, each waits for it on the loading screen and then runs.
const backgroundScenes = JSON.parse(readFileSync(path.join(siteDir, 'paraglider-later.json'), 'utf8')).files
    .map((file) => /^\/resources\/Scenes\/(\w+)\.json$/.exec(file.path)).filter(Boolean).map((match) => match[1]);
for (const scene of backgroundScenes) {
    test(`?scene=${scene} waits for the background pack on the loading screen, then starts`, async () => {
        const { context, page, pageErrors, release } = await openWithBackgroundPackHeld({}, `?scene=${scene}`);
        try {
            await page.waitForFunction(() => window.Module && window.Module.laterData === 'loading', null,
                                       { timeout: startLimitMs });
            await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 500)));
            assert.equal(await page.evaluate(() => window.paragliderTest ? window.paragliderTest.frames : 0), 0,
                         `${scene} played without the background pack`);
            assert.equal(await page.locator('#loading').isVisible(), true, 'the wait shows no loading screen');
            release();
            await page.waitForFunction(() => window.paragliderTest && window.paragliderTest.frames > 10, null,
                                       { timeout: startLimitMs });
            assert.equal(await page.locator('#loading').isVisible(), false);
            assert.equal((await page.evaluate(() => window.paragliderTest.summary())).scene, scene);
            assert.deepEqual(pageErrors, []);
        } finally {
            await context.close();
        }
    });
}

test('the page is installable: a manifest naming the game, upright and full screen, with icons that load', async () => {
    const context = await browser.newContext();
    try {
        const page = await context.newPage();
        await page.goto(baseUrl);
        const href = await page.evaluate(() => document.querySelector('link[rel=manifest]').href);
        const manifest = await (await context.request.get(href)).json();
        assert.equal(manifest.name, 'Paraglider Race');
        assert.equal(manifest.display, 'fullscreen');
        assert.equal(manifest.orientation, 'portrait');
        const sizes = manifest.icons.map((icon) => icon.sizes);
        assert.ok(sizes.includes('192x192') && sizes.includes('512x512'), `icons: ${sizes}`);
        for (const icon of manifest.icons) {
            const response = await context.request.get(new URL(icon.src, href).href);
            assert.equal(response.status(), 200, icon.src);
            assert.equal(response.headers()['content-type'], 'image/png');
        }
    } finally {
        await context.close();
    }
});

test('a second visit with the network cut starts the game from the service worker', async () => {
    const { context, page: first } = await openGame({ waitForGame: false });
    try {
        await first.waitForFunction(() => window.Module && window.Module.laterData === 'ready', null,
                                    { timeout: startLimitMs });
        // Ready once the worker has kept every file and taken charge of the page.
        await first.evaluate(() => navigator.serviceWorker.ready.then(() => undefined));
        await first.close();
        await context.setOffline(true);
        const second = await context.newPage();
        const pageErrors = [];
        second.on('pageerror', (error) => pageErrors.push(String(error)));
        await second.goto(baseUrl);
        await second.waitForFunction(() => window.paragliderTest && window.paragliderTest.frames > 10 &&
                                           window.Module.laterData === 'ready', null, { timeout: startLimitMs });
        assert.equal((await second.evaluate(() => window.paragliderTest.summary())).scene, 'GameMain');
        assert.deepEqual(pageErrors, []);
    } finally {
        await context.close();
    }
});

test('a tap makes the game full screen', async () => {
    const { context, page } = await openGame();
    try {
        assert.equal(await page.evaluate(() => document.fullscreenElement), null);
        await page.touchscreen.tap(180, 320);
        await page.waitForFunction(() => document.fullscreenElement !== null, null, { timeout: frameLimitMs });
    } finally {
        await context.close();
    }
});

test('on a notched phone at pixel ratio 3 the interface keeps clear of the insets and the 3D view is at most twice the CSS pixels', async () => {
    const scale = 3;
    const { context, page } = await openGame({
        scale,
        prepare: async (context, page) => {
            const cdp = await context.newCDPSession(page);
            await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: { top: 44, bottom: 30, left: 0, right: 0 } });
        },
    });
    try {
        const state = await hook(page);
        assert.deepEqual(state.canvas, { width: phone.width * scale, height: phone.height * scale },
                         'the interface is drawn at the screen\'s own pixels');
        const summary = await page.evaluate(() => window.paragliderTest.summary());
        assert.deepEqual(summary.safe_area, [0, 30 * scale, 0, 44 * scale]);
        assert.ok(summary.render_scale <= 2 / 3 + 1e-6 && summary.render_scale > 0,
                  `the 3D view is drawn at ${summary.render_scale} of the screen's pixels`);
        // The 3D view has a canvas of its own at that scale, which the browser stretches under the
        // interface's.
        const layers = await page.evaluate(() => {
            const scene = document.getElementById('scene');
            return { scale: window.paragliderTest.summary().render_scale, width: scene.width, height: scene.height };
        });
        assert.deepEqual({ width: layers.width, height: layers.height },
                         { width: Math.round(phone.width * scale * layers.scale),
                           height: Math.round(phone.height * scale * layers.scale) });
    } finally {
        await context.close();
    }
});

test('at pixel ratio 3 what changes in a race is drawn by small canvases over the interface\'s, which the page leaves alone meanwhile', async () => {
    const scale = 3;
    const { context, page, pageErrors } = await openGame({
        scale,
        // Counts the clears of the interface's large canvas (each drawing of it starts with one).
        prepare: (context) => context.addInitScript(() => {
            const original = HTMLCanvasElement.prototype.getContext;
            HTMLCanvasElement.prototype.getContext = function (...args) {
                const gl = original.apply(this, args);
                if (gl && this.id === 'canvas' && !gl.clearsCounted) {
                    gl.clearsCounted = true;
                    const clear = gl.clear.bind(gl);
                    window.interfaceClears = 0;
                    gl.clear = (mask) => { ++window.interfaceClears; clear(mask); };
                }
                return gl;
            };
        }),
    });
    try {
        await page.waitForFunction(() => window.paragliderTest.summary().game_mode === 'PLAY', null, { timeout: frameLimitMs });
        await playFrames(page, 30);
        const patches = () => page.evaluate(() => [...document.querySelectorAll('canvas.patch')]
            .filter((canvas) => getComputedStyle(canvas).display !== 'none')
            .map((canvas) => ({ id: canvas.id, width: canvas.width, height: canvas.height, box: canvas.getBoundingClientRect().toJSON() })));
        const shown = await patches();
        assert.ok(shown.length >= 1, 'no patch is shown while the race clock runs');
        for (const patch of shown) {
            for (const side of ['x', 'y', 'width', 'height'])
                assert.ok(Number.isInteger(patch.box[side]), `${patch.id} lies between CSS pixels: ${JSON.stringify(patch.box)}`);
            assert.deepEqual({ width: patch.width, height: patch.height },
                             { width: patch.box.width * scale, height: patch.box.height * scale },
                             `${patch.id} is drawn at the screen's own pixels`);
            assert.ok(patch.box.width * patch.box.height < 0.25 * phone.width * phone.height, `${patch.id} is small`);
        }
        const frames = await page.evaluate(() => window.paragliderTest.frames);
        const clears = await page.evaluate(() => window.interfaceClears);
        const first = await page.screenshot({ clip: shown[0].box });
        await playFrames(page, 60);
        const played = (await page.evaluate(() => window.paragliderTest.frames)) - frames;
        const cleared = (await page.evaluate(() => window.interfaceClears)) - clears;
        assert.ok(cleared < played / 4, `the interface's canvas was drawn ${cleared} times in ${played} frames`);
        const later = await page.screenshot({ clip: shown[0].box });
        assert.notDeepEqual(first, later, 'what the first patch shows did not change on screen');
        assert.deepEqual(pageErrors, []);
    } finally {
        await context.close();
    }
});
