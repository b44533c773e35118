// Dorvak.html in Debian's Chromium, headless, opened from disk: the keyboard table, the boxes
// and the focus after them, the decimal separator by the browser's language, the title from
// the file's name, and not one network request. A box that a step does not expect fails that
// step at once: every step reads the page's whole state.
import assert from 'node:assert/strict';
import { copyFileSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';

const WARNING = 'Le numéro de compte doit comporter exactement 21 chiffres.';
const conversionError = (group) =>
  `'${group}' n'est pas une valeur en virgule flottante correcte.`;

let browser;
let folder;

before(async () => {
  folder = mkdtempSync(join(tmpdir(), 'dorvak-page-'));
  copyFileSync(process.env.DORVAK_HTML, join(folder, 'Dorvak.html'));
  copyFileSync(process.env.DORVAK_HTML, join(folder, 'Calcul RIB.v2.html'));
  copyFileSync(process.env.DORVAK_BOXES_HTML, join(folder, 'MessageBoxPage.html'));
  copyFileSync(process.env.DORVAK_STARTUP_ERROR_HTML, join(folder, 'StartupErrorPage.html'));
  browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    userDataDir: join(folder, 'profile'),
    // No sandbox as root; nothing of Chromium's own that would go to the network.
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
});

after(async () => {
  await browser?.close();
  rmSync(folder, { recursive: true, force: true });
});

// Opens a copy of the page from disk in a browser whose language is `language`, and waits
// for its window, or for what went wrong instead.
async function open(name = 'Dorvak.html', language = 'fr-FR',
  { errorsExpected = false, viewport = { width: 1024, height: 640 } } = {}) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const requests = [];
  const errors = [];
  // Data addresses are the page's own bytes (its icon), not requests to anyone.
  page.on('request', (request) => {
    if (!request.url().startsWith('data:')) {
      requests.push(request.url());
    }
  });
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('console', (message) => {
    if (message.type() === 'error') {
      errors.push(message.text());
    }
  });
  await page.setViewport(viewport);
  await page.evaluateOnNewDocument((tag) => {
    Object.defineProperty(navigator, 'language', { get: () => tag, configurable: true });
    Object.defineProperty(navigator, 'languages', { get: () => [tag], configurable: true });
  }, language);
  const url = name.startsWith('http:') ? name : pathToFileURL(join(folder, name)).href;
  await page.goto(url);
  await page.waitForFunction(() => {
    const window = document.querySelector('.dorvak-window');
    return globalThis.boxesDone || document.querySelector('.dorvak-overlay') ||
      (window && window.style.visibility !== 'hidden');
  });
  if (!errorsExpected) {
    assert.deepEqual(errors, []);
  }
  return { page, url, requests, errors, close: () => context.close() };
}

// The message box on the page, if one is open: its caption, text, icon and buttons.
function boxOf(page) {
  return page.evaluate(() => {
    const shown = document.querySelector('.dorvak-box');
    return shown && {
      caption: shown.querySelector('.dorvak-caption').textContent,
      text: shown.querySelector('.dorvak-box-text').textContent,
      icon: shown.querySelector('.dorvak-icon')?.classList[1]?.replace('dorvak-icon-', '') ?? '',
      buttons: [...shown.querySelectorAll('button')].map((b) => b.textContent),
    };
  });
}

// Everything a step looks at: the window and any box over it.
async function stateOf(page) {
  const state = await page.evaluate(() => {
    const control = (name) => document.querySelector(`[data-control="${name}"]`);
    const box = document.querySelector('.dorvak-box');
    const active = document.activeElement;
    let focus = active?.dataset?.control ?? active?.tagName ?? null;
    if (box && box.contains(active)) {
      focus = 'box:' + active.textContent;
    }
    return {
      account: control('Edit_NumeroCpte').value,
      key: control('Edit_Dorvak').value,
      focus,
      selected: active instanceof HTMLInputElement
        ? active.value.slice(active.selectionStart, active.selectionEnd) : null,
      windowInert: document.querySelector('.dorvak-window').inert,
    };
  });
  return { ...state, box: await boxOf(page) };
}

const box = (text, icon) => ({ caption: 'Dorvak', text, icon, buttons: ['OK'] });

async function setField(page, name, text) {
  await page.evaluate((n, t) => {
    document.querySelector(`[data-control="${n}"]`).value = t;
  }, name, text);
}

async function focusControl(page, name) {
  await page.focus(`[data-control="${name}"]`);
}

async function press(page, key, modifiers = []) {
  for (const modifier of modifiers) {
    await page.keyboard.down(modifier);
  }
  await page.keyboard.press(key);
  for (const modifier of modifiers.toReversed()) {
    await page.keyboard.up(modifier);
  }
}

async function clickControl(page, name) {
  await page.click(`[data-control="${name}"]`);
}

describe('the keyboard and the mouse', () => {
  test('Enter in the account field computes the key, whatever the modifiers', async () => {
    const { page, close } = await open();
    for (const modifiers of [[], ['Shift'], ['Control'], ['Alt'], ['Control', 'Shift']]) {
      await setField(page, 'Edit_NumeroCpte', '300040000112345678901');
      await setField(page, 'Edit_Dorvak', '');
      await focusControl(page, 'Edit_NumeroCpte');
      await press(page, 'Enter', modifiers);
      const state = await stateOf(page);
      assert.equal(state.box, null, modifiers.join('+'));
      assert.equal(state.key, '73', modifiers.join('+'));
    }
    await close();
  });

  test('the button computes on a click, Enter and Space, not on Enter with a modifier',
    async () => {
      const { page, close } = await open();
      await setField(page, 'Edit_NumeroCpte', 'abcdefghijklmnopqrstu');
      const ways = [
        ['click', true, () => clickControl(page, 'Btn_Calcul')],
        ['Enter', true, () => press(page, 'Enter')],
        ['Space', true, () => press(page, 'Space')],
        ['Enter held (its repeat)', true, async () => {
          await page.keyboard.down('Enter');
          await setField(page, 'Edit_Dorvak', '');
          await page.keyboard.down('Enter'); // pressed already: a repeat
          await page.keyboard.up('Enter');
        }],
        ['Shift+Enter', false, () => press(page, 'Enter', ['Shift'])],
        ['Control+Enter', false, () => press(page, 'Enter', ['Control'])],
      ];
      for (const [way, computes, act] of ways) {
        await setField(page, 'Edit_Dorvak', '');
        await focusControl(page, 'Btn_Calcul');
        await act();
        const state = await stateOf(page);
        assert.equal(state.box, null, way);
        assert.equal(state.key, computes ? '26' : '', way);
        assert.equal(state.focus, 'Btn_Calcul', way);
      }
      await close();
    });

  test('Tab and Shift+Tab go round the tab order; the arrows move on from the button',
    async () => {
      const { page, close } = await open();
      assert.equal((await stateOf(page)).focus, 'Edit_NumeroCpte'); // the first, at opening
      const forward = [];
      for (let i = 0; i < 4; ++i) {
        await press(page, 'Tab');
        forward.push((await stateOf(page)).focus);
      }
      assert.deepEqual(forward, ['Btn_Calcul', 'Edit_Dorvak', 'Edit_NumeroCpte', 'Btn_Calcul']);
      const backward = [];
      for (let i = 0; i < 3; ++i) {
        await press(page, 'Tab', ['Shift']);
        backward.push((await stateOf(page)).focus);
      }
      assert.deepEqual(backward, ['Edit_NumeroCpte', 'Edit_Dorvak', 'Btn_Calcul']);
      await press(page, 'ArrowRight');
      assert.equal((await stateOf(page)).focus, 'Edit_Dorvak');
      await focusControl(page, 'Btn_Calcul');
      await press(page, 'ArrowUp');
      assert.equal((await stateOf(page)).focus, 'Edit_NumeroCpte');
      await close();
    });

  test('a field selects its text when the keyboard brings the focus, not on a click',
    async () => {
      const { page, close } = await open();
      await setField(page, 'Edit_NumeroCpte', '300040000112345678901');
      await setField(page, 'Edit_Dorvak', '73');
      await press(page, 'Tab');
      await press(page, 'Tab');
      assert.equal((await stateOf(page)).selected, '73');
      await press(page, 'Tab');
      assert.equal((await stateOf(page)).selected, '300040000112345678901');
      await clickControl(page, 'Edit_Dorvak');
      const clicked = await stateOf(page);
      assert.equal(clicked.focus, 'Edit_Dorvak');
      assert.equal(clicked.selected, '');
      // The label is static text: a click on it takes the focus nowhere.
      await clickControl(page, 'Label1');
      assert.equal((await stateOf(page)).focus, 'Edit_Dorvak');
      await close();
    });
});

describe('the boxes', () => {
  const closings = [
    ['Enter', (page) => press(page, 'Enter')],
    ['Space', (page) => press(page, 'Space')],
    ['a click', (page) => page.click('.dorvak-box button')],
  ];

  for (const [closing, closeBox] of closings) {
    test(`the warning for a wrong length, closed by ${closing}`, async () => {
      const { page, close } = await open();
      for (const account of ['', '30004000011234567890', '3000400001123456789é',
        '300040000112345678901 ']) {
        await setField(page, 'Edit_NumeroCpte', account);
        await setField(page, 'Edit_Dorvak', '');
        await focusControl(page, 'Edit_NumeroCpte');
        await page.$eval('[data-control="Edit_NumeroCpte"]', (f) => f.setSelectionRange(1, 1));
        await press(page, 'Enter');
        const shown = await stateOf(page);
        assert.deepEqual(shown.box, box(WARNING, 'warning'), account);
        assert.equal(shown.focus, 'box:OK');
        assert.equal(shown.windowInert, true);
        await closeBox(page);
        const after = await stateOf(page);
        assert.equal(after.box, null);
        assert.equal(after.windowInert, false);
        assert.equal(after.account, account);
        assert.equal(after.key, '');
        // The focus comes back to the field as on a window's return: nothing selected.
        assert.equal(after.focus, 'Edit_NumeroCpte');
        assert.equal(after.selected, '');
      }
      await close();
    });
  }

  test('the window under a box takes neither the mouse nor the keyboard', async () => {
    const { page, close } = await open();
    await setField(page, 'Edit_NumeroCpte', '123');
    await clickControl(page, 'Btn_Calcul');
    assert.deepEqual((await stateOf(page)).box, box(WARNING, 'warning'));
    // A click on the button behind the box, and keys typed, reach nothing.
    const behind = await page.$eval('[data-control="Btn_Calcul"]', (b) => {
      const r = b.getBoundingClientRect();
      return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
    });
    await page.mouse.click(behind.x, behind.y);
    await page.keyboard.type('9');
    await press(page, 'Tab');
    // Nor does a click that a script or an assistive tool sends the button directly.
    await page.$eval('[data-control="Btn_Calcul"]', (b) => b.click());
    const under = await stateOf(page);
    assert.deepEqual(under.box, box(WARNING, 'warning'));
    assert.equal(await page.$$eval('.dorvak-overlay', (o) => o.length), 1);
    assert.equal(under.account, '123');
    await press(page, 'Enter');
    // The command puts the focus in the field, which then selects its text.
    const after = await stateOf(page);
    assert.equal(after.box, null);
    assert.equal(after.focus, 'Edit_NumeroCpte');
    assert.equal(after.selected, '123');
    await close();
  });

  test('the error for a group that is no number names it as typed, and the window goes on',
    async () => {
      const { page, close } = await open();
      const cases = [
        ['30 0a0000112345678901', '30 01'],
        ['30004000/112345678901', '000/1'],
        ['3000400001123456789😀0', '123456789😀0'],
        ['&#49;0000012345678901', '&#49;'],
        ['<b>1</b>0000123456789', '<2>1<'], // letters become digits first
        ['3000\x0100001123\x1b5678901', '3000\x01'],
        ['٣٠٠٠٤0000112345678901', '٣٠٠٠٤'],
        ['e\u0301' + '1'.repeat(19), '5\u0301111'], // the accent is a character of its own
      ];
      for (const [account, group] of cases) {
        await setField(page, 'Edit_NumeroCpte', account);
        await setField(page, 'Edit_Dorvak', '');
        await focusControl(page, 'Edit_NumeroCpte');
        await press(page, 'Enter');
        assert.deepEqual((await stateOf(page)).box, box(conversionError(group), 'error'), account);
        await press(page, 'Enter');
        const after = await stateOf(page);
        assert.equal(after.box, null);
        assert.equal(after.focus, 'Edit_NumeroCpte');
        assert.equal(after.account, account);
        assert.equal(after.key, '');
      }
      await setField(page, 'Edit_NumeroCpte', '300040000112345678901');
      await press(page, 'Enter');
      const state = await stateOf(page);
      assert.equal(state.box, null);
      assert.equal(state.key, '73');
      await close();
    });

  test('the message box helper: each style, the button pressed, Enter on the default', async () => {
    const { page, close } = await open('MessageBoxPage.html');
    for (;;) {
      await page.waitForFunction(() => globalThis.boxesDone || document.querySelector('.dorvak-box'));
      const current = await boxOf(page);
      if (current === null) {
        break;
      }
      const expected = await page.evaluate(() => globalThis.boxCases.at(-1));
      if (expected.enter) { // the default button, by the box's flags
        await press(page, 'Enter');
        continue;
      }
      assert.equal(current.caption, expected.caption, expected.name);
      assert.equal(current.text, expected.text, expected.name);
      assert.equal(current.buttons.length, expected.buttons, expected.name);
      assert.equal(current.icon, expected.icon, expected.name);
      await page.click(`.dorvak-box button[data-result="${expected.answer}"]`);
    }
    const cases = await page.evaluate(() => globalThis.boxCases);
    assert.equal(cases.length, 16 + 21);
    for (const c of cases) {
      assert.equal(c.returned, c.answer, c.name);
    }
    await close();
  });

  test('a window that cannot be built is reported as on the desktops', async () => {
    const { page, errors, close } = await open('StartupErrorPage.html', 'fr-FR',
      { errorsExpected: true });
    const shown = await boxOf(page);
    const text = /^Exception EFormDescriptionError dans le module StartupErrorPage\.html dans [0-9A-F]{8}\.\nDescription de fiche illisible : contrôle « TListBox » inconnu\.\n$/;
    assert.equal(shown.caption, 'Erreur d\'application');
    assert.match(shown.text, text);
    assert.equal(shown.icon, 'error');
    assert.equal(errors.length, 1);
    assert.equal(errors[0], 'Erreur d\'application : ' + shown.text);
    await press(page, 'Enter');
    assert.equal(await page.$('.dorvak-overlay'), null);
    await close();
  });

  test('Escape closes a box with Cancel, or with its only button', async () => {
    const { page, close } = await open('MessageBoxPage.html');
    // The first box has OK alone, the second OK and Cancel.
    await press(page, 'Escape');
    await page.waitForFunction(() => globalThis.boxCases.length === 2);
    await press(page, 'Escape');
    await page.waitForFunction(() => globalThis.boxCases.length === 3);
    const returned = await page.evaluate(() => globalThis.boxCases.slice(0, 2).map((c) => c.returned));
    assert.deepEqual(returned, [1, 2]);
    // Yes and No: Escape does nothing; N answers No.
    await press(page, 'Escape');
    assert.equal(await page.evaluate(() => globalThis.boxCases.length), 3);
    await press(page, 'n');
    await page.waitForFunction(() => globalThis.boxCases.length === 4);
    assert.equal(await page.evaluate(() => globalThis.boxCases[2].returned), 7);
    await close();
  });
});

describe('the page', () => {
  test('the decimal separator follows the browser\'s language, read again on its change',
    async () => {
      const compute = async (page, account) => {
        await setField(page, 'Edit_NumeroCpte', account);
        await setField(page, 'Edit_Dorvak', '');
        await focusControl(page, 'Edit_NumeroCpte');
        await press(page, 'Enter');
        return stateOf(page);
      };
      const french = await open('Dorvak.html', 'fr-FR');
      assert.equal((await compute(french.page, '1,2340055000000000001')).key, '1,872');
      // The language changes: the next computation takes its separator.
      await french.page.evaluate(() => {
        Object.defineProperty(navigator, 'language', { get: () => 'en-US', configurable: true });
        window.dispatchEvent(new Event('languagechange'));
      });
      const changed = await compute(french.page, '1.2340055000000000001');
      assert.equal(changed.box, null);
      assert.equal(changed.key, '1.872');
      // A change while a box waits is taken once the box is closed.
      await setField(french.page, 'Edit_NumeroCpte', '1');
      await press(french.page, 'Enter');
      assert.deepEqual((await stateOf(french.page)).box, box(WARNING, 'warning'));
      await french.page.evaluate(() => {
        Object.defineProperty(navigator, 'language', { get: () => 'fr-FR', configurable: true });
        window.dispatchEvent(new Event('languagechange'));
      });
      await press(french.page, 'Enter');
      await french.page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 0)));
      assert.equal((await compute(french.page, '1,2340055000000000001')).key, '1,872');
      await french.close();

      const english = await open('Dorvak.html', 'en-US');
      assert.equal((await compute(english.page, '1.2340055000000000001')).key, '1.872');
      const refused = await compute(english.page, '1,2340055000000000001');
      assert.deepEqual(refused.box, box(conversionError('1,234'), 'error'));
      await english.close();
    });

  test('the title comes from the file\'s name', async () => {
    const other = await open('Calcul RIB.v2.html');
    assert.equal(await other.page.title(), 'Calcul rib');
    await setField(other.page, 'Edit_NumeroCpte', '1');
    await press(other.page, 'Enter');
    assert.equal((await stateOf(other.page)).box.caption, 'Calcul rib');
    await other.close();
    const dorvak = await open();
    assert.equal(await dorvak.page.title(), 'Dorvak');
    await dorvak.close();
  });

  // The window's frame as shown, and its size as laid out.
  const frameOf = (page) => page.evaluate(() => {
    const element = document.querySelector('.dorvak-window');
    const r = element.getBoundingClientRect();
    const button = document.querySelector('[data-control="Btn_Calcul"]').getBoundingClientRect();
    return { left: r.left, top: r.top, right: r.right, bottom: r.bottom,
      laidOutWidth: element.offsetWidth, buttonHeight: button.height,
      areaWidth: document.documentElement.clientWidth,
      areaHeight: document.documentElement.clientHeight,
      zoom: window.visualViewport.scale };
  });
  const wholeAndCentred = (frame, where) => {
    assert.ok(frame.left >= 0 && frame.top >= 0, where);
    assert.ok(frame.right <= frame.areaWidth && frame.bottom <= frame.areaHeight, where);
    assert.ok(Math.abs(frame.left - (frame.areaWidth - frame.right)) <= 1, where);
    assert.ok(Math.abs(frame.top - (frame.areaHeight - frame.bottom)) <= 1, where);
    assert.equal(frame.zoom, 1, where); // the browser never zoomed out to show it
  };
  const phone = (width, height) => ({ width, height, isMobile: true, hasTouch: true });

  test('the window centred and whole on phones, tablets and wide screens', async () => {
    for (const viewport of [phone(320, 568), phone(360, 740), phone(390, 844), phone(820, 1180),
      { width: 1920, height: 1080 }, { width: 400, height: 700 }]) {
      const { page, close } = await open('Dorvak.html', 'fr-FR', { viewport });
      const frame = await frameOf(page);
      const where = JSON.stringify({ viewport, frame });
      wholeAndCentred(frame, where);
      const scale = (frame.right - frame.left) / frame.laidOutWidth;
      if (viewport.hasTouch && viewport.width >= 800) {
        // Scaled up where a finger needs it and there is room: a button of a finger's size.
        assert.ok(frame.buttonHeight >= 40, where);
      } else if (viewport.width >= 1000) {
        assert.ok(Math.abs(scale - 1) < 0.01, where); // the designed size on a desktop
      } else {
        assert.ok(scale >= 0.75 && scale <= 1, where); // one factor, never unreadable
      }
      await close();
    }
  });

  test('the window centred again after a rotation and a resize', async () => {
    const { page, close } = await open('Dorvak.html', 'fr-FR', { viewport: phone(844, 390) });
    wholeAndCentred(await frameOf(page), 'landscape');
    await page.setViewport(phone(390, 844));
    await page.waitForFunction(() => {
      const r = document.querySelector('.dorvak-window').getBoundingClientRect();
      return r.right <= document.documentElement.clientWidth;
    });
    wholeAndCentred(await frameOf(page), 'turned upright');
    await page.setViewport({ width: 1280, height: 720 });
    await page.waitForFunction(() =>
      document.querySelector('.dorvak-window').getBoundingClientRect().left > 300);
    wholeAndCentred(await frameOf(page), 'a wider browser window');
    await close();
  });

  test('fields on phones: a font they do not zoom in on, the text keyboard, Enter to end', async () => {
    const { page, close } = await open('Dorvak.html', 'fr-FR', { viewport: phone(390, 844) });
    const field = await page.evaluate(() => {
      const f = document.querySelector('[data-control="Edit_NumeroCpte"]');
      const label = document.querySelector('[data-control="Label1"]').getBoundingClientRect();
      return { font: parseFloat(getComputedStyle(f).fontSize), height: f.getBoundingClientRect().height,
        labelHeight: label.height, autocorrect: f.getAttribute('autocorrect'),
        enterkeyhint: f.getAttribute('enterkeyhint'), inputmode: f.getAttribute('inputmode'),
        type: f.type };
    });
    assert.ok(field.font >= 16, JSON.stringify(field));
    // Drawn as large as its label beside it, as in the window's design.
    assert.ok(Math.abs(field.height - field.labelHeight) <= 1, JSON.stringify(field));
    assert.deepEqual([field.autocorrect, field.enterkeyhint, field.inputmode, field.type],
      ['off', 'done', 'text', 'text']);
    await close();
  });

  test('each key computed is said to screen readers, once, and the boxes are not', async () => {
    const { page, close } = await open();
    await page.evaluate(() => {
      globalThis.said = [];
      // What the live region is given, each time it is given something.
      new MutationObserver((records) => {
        for (const record of records) {
          if (record.target.getAttribute?.('aria-live') === 'polite') {
            globalThis.said.push(record.target.textContent);
          }
        }
      }).observe(document.body, { childList: true, subtree: true });
    });
    await setField(page, 'Edit_NumeroCpte', '300040000112345678901');
    await focusControl(page, 'Edit_NumeroCpte');
    await press(page, 'Enter');
    await press(page, 'Enter'); // the same key again, said again
    const region = await page.evaluate(() => {
      const r = document.querySelector('[aria-live="polite"]');
      const box = r.getBoundingClientRect();
      return { text: r.textContent, role: r.getAttribute('role'), width: box.width,
        said: globalThis.said.filter((t) => t !== '') };
    });
    assert.equal(region.text, 'Clé RIB : 73');
    assert.equal(region.role, 'status');
    assert.ok(region.width <= 1); // heard, not seen
    assert.deepEqual(region.said, ['Clé RIB : 73', 'Clé RIB : 73']);
    // The key field stays an ordinary field.
    assert.equal(await page.$eval('[data-control="Edit_Dorvak"]', (f) => f.readOnly), false);
    // A box is announced as a dialog of its own: nothing more in the region.
    await page.evaluate(() => { globalThis.said = []; });
    await setField(page, 'Edit_NumeroCpte', '123');
    await press(page, 'Enter');
    assert.deepEqual((await stateOf(page)).box, box(WARNING, 'warning'));
    await press(page, 'Enter');
    assert.equal((await stateOf(page)).box, null);
    assert.deepEqual(await page.evaluate(() => globalThis.said), []);
    await close();
  });

  test('the window stays light in a dark browser, as on the desktops', async () => {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'dark' }]);
    await page.goto(pathToFileURL(join(folder, 'Dorvak.html')).href);
    await page.waitForFunction(() =>
      document.querySelector('.dorvak-window')?.style.visibility === '');
    const colours = await page.evaluate(() => [
      getComputedStyle(document.querySelector('.dorvak-window')).backgroundColor,
      getComputedStyle(document.querySelector('[data-control="Edit_NumeroCpte"]')).backgroundColor,
      getComputedStyle(document.querySelector('[data-control="Edit_NumeroCpte"]')).color]);
    assert.deepEqual(colours, ['rgb(240, 240, 240)', 'rgb(255, 255, 255)', 'rgb(0, 0, 0)']);
    await context.close();
  });

  test('the window as its description draws it, named for screen readers', async () => {
    const { page, close } = await open();
    const layout = await page.evaluate(() => {
      const windowElement = document.querySelector('.dorvak-window');
      const rect = (name) => {
        const e = document.querySelector(`[data-control="${name}"]`);
        return [e.offsetLeft, e.offsetTop, e.offsetWidth, e.offsetHeight];
      };
      return {
        caption: windowElement.querySelector('.dorvak-caption').textContent,
        label: document.querySelector('[data-control="Label1"]').textContent,
        button: document.querySelector('[data-control="Btn_Calcul"]').textContent,
        rects: ['Label1', 'Edit_NumeroCpte', 'Btn_Calcul', 'Edit_Dorvak'].map(rect),
        clientWidth: windowElement.querySelector('.dorvak-client').offsetWidth,
      };
    });
    assert.equal(layout.caption, 'Calcul des clés RIB');
    assert.equal(layout.label, 'Numéro de compte :');
    assert.equal(layout.button, 'Clé RIB =>');
    // The designed layout, widened alike where a caption would not show whole.
    const factor = layout.clientWidth / 386;
    const designed = [[8, 8, 105, 21], [120, 8, 137, 21], [264, 8, 75, 21], [344, 8, 33, 21]];
    designed.forEach(([left, top, width, height], i) => {
      const [l, t, w, h] = layout.rects[i];
      assert.ok(Math.abs(l - Math.ceil(left * factor)) <= 1, `left ${i}`);
      assert.ok(Math.abs(w - width * factor) <= 2, `width ${i}`);
      assert.deepEqual([t, h], [top, height], `height ${i}`);
    });
    assert.ok(factor >= 1 && factor < 1.3, `widened by ${factor}`);
    // Every caption shows whole.
    const cut = await page.evaluate(() => [...document.querySelectorAll('.dorvak-text')]
      .filter((t) => t.getBoundingClientRect().right > t.parentElement.getBoundingClientRect().right)
      .map((t) => t.textContent));
    assert.deepEqual(cut, []);

    const tree = await page.accessibility.snapshot({ interestingOnly: false });
    const nodes = [];
    const walk = (node) => {
      nodes.push(node);
      (node.children ?? []).forEach(walk);
    };
    walk(tree);
    const named = (role, name) => nodes.find((n) => n.role === role && n.name === name);
    assert.ok(named('dialog', 'Calcul des clés RIB'));
    const field = named('textbox', 'Numéro de compte');
    assert.ok(field);
    assert.equal(field.description, 'Code banque, code guichet et numéro de compte : 21 caractères');
    assert.ok(named('button', 'Calculer la clé RIB'));
    assert.ok(named('textbox', 'Clé RIB'));
    await close();
  });

  test('served by a web server, by its name or as a folder\'s index', async () => {
    const html = readFileSync(process.env.DORVAK_HTML);
    const server = createServer((request, response) => {
      const known = ['/outils/Dorvak.html', '/outils/'].includes(request.url);
      response.writeHead(known ? 200 : 404, { 'Content-Type': 'text/html; charset=utf-8' });
      response.end(known ? html : '');
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    try {
      for (const path of ['/outils/Dorvak.html', '/outils/']) {
        const address = `http://127.0.0.1:${server.address().port}${path}`;
        const { page, requests, close } = await open(address);
        assert.equal(await page.title(), 'Dorvak', path);
        await setField(page, 'Edit_NumeroCpte', '300040000112345678901');
        await press(page, 'Enter');
        assert.equal((await stateOf(page)).key, '73', path);
        assert.deepEqual(requests, [address], path);
        await close();
      }
    } finally {
      server.close();
    }
  });

  test('opened from disk, the page asks nothing of the network', async () => {
    const { page, url, requests, errors, close } = await open();
    assert.ok(url.startsWith('file://'));
    await setField(page, 'Edit_NumeroCpte', '300040000112345678901');
    await press(page, 'Enter');
    await setField(page, 'Edit_NumeroCpte', '1');
    await press(page, 'Enter');
    await press(page, 'Enter');
    assert.deepEqual(requests, [url]);
    assert.deepEqual(errors, []);
    if (process.env.DORVAK_SCREENSHOT) {
      // Pictures of the page, the key and then the error box, when asked for.
      await setField(page, 'Edit_NumeroCpte', '300040000112345678901');
      await press(page, 'Enter');
      await page.screenshot({ path: process.env.DORVAK_SCREENSHOT + '-key.png' });
      await setField(page, 'Edit_NumeroCpte', '30 0a0000112345678901');
      await press(page, 'Enter');
      await page.screenshot({ path: process.env.DORVAK_SCREENSHOT + '-error.png' });
    }
    await close();
  });
});
