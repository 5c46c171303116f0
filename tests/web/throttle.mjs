// The slow phone link of the browser tests and benchmarks: DevTools network throttling at
// 1.6 Mbit/s down, 750 kbit/s up, 150 ms round trip.
export const SLOW_LINK = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 };

export async function throttle(page, conditions = SLOW_LINK) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("Network.enable");
  await cdp.send("Network.emulateNetworkConditions", conditions);
  return cdp;
}

// Page times of a visit: the HTML's arrival (its last byte: under DevTools throttling the round trip
// falls between the response's headers and its body, so the first byte says nothing of when the page
// could be drawn), the first paint with content (the loading screen), and the game's first frame, in
// ms since navigation.
export async function visitTimes(page) {
  return page.evaluate(() => {
    const nav = performance.getEntriesByType("navigation")[0];
    const paint = performance.getEntriesByName("first-contentful-paint")[0];
    return { htmlArrived: nav.responseEnd, loadingPainted: paint ? paint.startTime : null,
             firstFrame: window.ballsortFirstFrame, steps: window.ballsortLoading };
  });
}
