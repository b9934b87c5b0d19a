// The city showcase in headless Chromium (?scene=City): its cars drive once their start delay is
// over, the on-screen tour buttons "Hiroba", "Street" and "Rotary" take the camera to their shots and
// motions, and the sky and weather buttons switch the sky, the light and the weather, the night
// drawn darker than the day. Everything is read back through the page's test hook.
//   node city.test.mjs [SITE_DIR]     (default: ../../build-web/site)
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { limits, meanBrightness, openGamePage, siteFolder, startGameSite } from './game-page.mjs';

let site;
let game;

before(async () => {
    site = await startGameSite(siteFolder(process.argv[2]));
    game = await openGamePage(site, '?scene=City');
});

after(async () => {
    if (site) await site.close();
});

const city = async () => (await game.summary()).city;
const distance = (a, b) => Math.hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);

// Waits until `check(city)` holds, reading the showcase through the test hook.
async function until(check, what) {
    const deadline = Date.now() + limits.frameMs * 2;
    for (;;) {
        const now = await city();
        if (check(now)) return now;
        assert.ok(Date.now() < deadline, `${what}; the city shows ${JSON.stringify(now)}`);
        await game.frames(2);
    }
}

async function tapTour(caption) {
    const at = (await city()).tour_buttons[caption];
    assert.ok(at, `no tour button ${caption}`);
    await game.tapAt(at);
}

async function tapButton(name) {
    const at = (await game.summary()).buttons[`Canvas/${name}`];
    assert.ok(at, `no button Canvas/${name} on screen`);
    await game.tapAt(at);
}

test('the city\'s cars set off after their start delay and keep driving the streets', async () => {
    const start = await city();
    assert.equal((await game.summary()).scene, 'City');
    assert.equal(start.cars.length, 6, 'six cars in the town');
    const driving = await until((now) => now.cars.every((car, i) => distance(car, start.cars[i]) > 2),
                                'every car should drive off');
    // However quickly the page draws: the cars go on by half a unit, not only within their first frames.
    await game.frames(20);
    const later = await until((now) => now.cars.some((car, i) => distance(car, driving.cars[i]) > 0.5),
                              'the cars should still be driving');
    for (const car of later.cars) assert.ok(Math.abs(car[1]) < 0.5, `a car off the ground at ${car}`);
    assert.deepEqual(game.pageErrors, []);
});

test('the tour buttons take the camera to the square, down the street and round the rotary', async () => {
    await tapTour('Street');
    const street = await until((now) => now.tour_street && !now.tour_rotary, 'Street should start its drive');
    await until((now) => distance(now.camera_position, street.camera_position) > 0.3,
                'the street shot should drive the camera on');

    await tapTour('Rotary');
    const rotary = await until((now) => now.tour_rotary && !now.tour_street, 'Rotary should start its turn');
    await until((now) => Math.abs(now.camera_angles[1] - rotary.camera_angles[1]) > 1,
                'the rotary shot should turn the camera');

    await tapTour('Hiroba');
    const square = await until((now) => !now.tour_rotary && !now.tour_street, 'Hiroba should stop the motions');
    await game.frames(10);
    const still = await city();
    assert.ok(distance(still.camera_position, square.camera_position) < 1e-3, 'the square shot holds still');
    assert.ok(distance(square.camera_position, rotary.camera_position) > 1, 'the square is another place');
    assert.deepEqual(game.pageErrors, []);
});

test('the sky and weather buttons switch the sky, the light and the weather, and the night is darker', async () => {
    await tapButton('BtnSunny');
    await until((now) => now.sky === 0 && !now.street_lamp, 'a sunny sky without the street lamp');
    await game.frames(3);
    const day = await meanBrightness(game.page, await game.page.screenshot());

    await tapButton('BtnNight');
    await until((now) => now.sky === 2 && now.street_lamp, 'a night sky with the street lamp lit');
    await game.frames(3);
    const night = await meanBrightness(game.page, await game.page.screenshot());
    assert.ok(night < day * 0.75, `the night (${night.toFixed(1)}) should be darker than the day (${day.toFixed(1)})`);

    await tapButton('BtnCloudy');
    await until((now) => now.sky === 1 && !now.street_lamp, 'a cloudy sky');

    await tapButton('BtnRain');
    await until((now) => now.weather === 1, 'rain');
    await tapButton('BtnWind');
    await until((now) => now.weather === 0, 'wind instead of rain');
    await tapButton('BtnClear');
    await until((now) => now.weather === -1, 'no weather');
    assert.deepEqual(game.pageErrors, []);
});
