// Drives `lintara-cli simulate` with an independent BACnet client over 127.0.0.1.
// Usage: node bacnet_client.js PORT DEVICE_INSTANCE EDE_FILE CLIENT_PORT
// Prints one line per check and "ok" at the end; exits 1 at the first failed check.
'use strict';
const fs = require('fs');
const Bacnet = require('@bacnet-js/client');
const Client = Bacnet.default || Bacnet;

const [port, deviceInstance, edeFile, clientPort] = process.argv.slice(2);
const server = { address: `127.0.0.1:${port}` };
const client = new Client({ port: Number(clientPort), interface: '127.0.0.1', apduTimeout: 3000 });

const PROP = { objectName: 77, presentValue: 85, units: 117, all: 8, objectList: 76,
  objectIdentifier: 75, protocolServicesSupported: 97 };
const REAL = 4;

function fail(what) {
  console.log(`FAILED: ${what}`);
  client.close();
  process.exit(1);
}
function check(holds, what) {
  if (!holds) fail(what);
  console.log(`checked: ${what}`);
}
function waitFor(event, match, ms) {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`no ${event} within ${ms} ms`)), ms);
    const on = (content) => {
      if (!match(content)) return;
      clearTimeout(timer);
      client.removeListener(event, on);
      resolve(content);
    };
    client.on(event, on);
  });
}
async function rejects(promise) {
  try { await promise; return null; } catch (e) { return e; }
}
const value = (r) => r.values[0].value;
// The present value a COV notification carries, if any.
function notifiedValue(content) {
  const entry = (content.payload.values || []).find((v) => (v.property ? v.property.id : v.id) === PROP.presentValue);
  return entry ? entry.value[0].value : undefined;
}

async function main() {
  const device = { type: 8, instance: Number(deviceInstance) };

  const iAm = waitFor('iAm', (c) => c.payload.deviceId === device.instance, 5000);
  client.whoIs(server);
  const heard = await iAm;
  check(heard.payload.deviceId === device.instance, `Who-Is answered by device ${device.instance}`);

  const name = await client.readProperty(server, device, PROP.objectName);
  check(typeof value(name) === 'string' && value(name).length > 0, `device name "${value(name)}"`);

  const count = await client.readProperty(server, device, PROP.objectList, { arrayIndex: 0 });
  const lines = fs.readFileSync(edeFile, 'latin1').split('\r\n').slice(7).filter((l) => l);
  check(value(count) === lines.length + 1, `the object list holds the device and ${lines.length} objects`);

  // Every object of the EDE file reads by its type and instance, with the EDE's name.
  for (const line of lines) {
    const f = line.split(';');
    const id = { type: Number(f[3]), instance: Number(f[4]) };
    const r = await client.readProperty(server, id, PROP.objectName);
    if (value(r) !== f[2]) fail(`object ${id.type}:${id.instance} is named "${value(r)}", the EDE says "${f[2]}"`);
    const pv = await rejects(client.readProperty(server, id, PROP.presentValue));
    if (pv) fail(`the present value of ${id.type}:${id.instance} does not read: ${pv.message}`);
  }
  check(true, `every EDE object reads by type and instance with its name`);

  const rpm = await client.readPropertyMultiple(server, [
    { objectId: { type: 0, instance: 0 }, properties: [{ id: PROP.presentValue, index: 0xFFFFFFFF }, { id: PROP.units, index: 0xFFFFFFFF }] },
    { objectId: device, properties: [{ id: PROP.all, index: 0xFFFFFFFF }] },
  ]);
  check(rpm.values.length === 2, 'ReadPropertyMultiple answers both objects');
  const ai = rpm.values[0].values;
  check(ai.length === 2 && ai[1].value[0].value === 62, 'Analog Input 0 has the units of its row (62)');
  const deviceProps = rpm.values[1].values.map((v) => v.id);
  check(deviceProps.includes(PROP.objectName) && deviceProps.includes(PROP.protocolServicesSupported),
        `ALL of the device lists ${deviceProps.length} properties`);

  const ao = { type: 1, instance: 0 };
  await client.writeProperty(server, ao, PROP.presentValue, [{ type: REAL, value: 42.5 }], { priority: 8 });
  const written = await client.readProperty(server, ao, PROP.presentValue);
  check(value(written) === 42.5, 'WriteProperty on Analog Output 0 reads back 42.5');

  const denied = await rejects(client.writeProperty(server, { type: 0, instance: 0 }, PROP.presentValue,
    [{ type: REAL, value: 1 }], {}));
  check(denied && /Class:2 - Code:40\b/.test(String(denied.message)), `a write to a read object is refused (${denied && denied.message})`);

  const unknown = await rejects(client.readProperty(server, { type: 0, instance: 999 }, PROP.presentValue));
  check(unknown && /Class:1 - Code:31\b/.test(String(unknown.message)), `an unknown object is refused (${unknown && unknown.message})`);

  const first = waitFor('covNotifyUnconfirmed', () => true, 5000);
  await client.subscribeCov(server, ao, 7, false, false, 60);
  const initial = await first;
  check(notifiedValue(initial) === 42.5, `SubscribeCOV sends the present value at once (${JSON.stringify(initial.payload).slice(0, 300)})`);
  const change = waitFor('covNotifyUnconfirmed', (c) => notifiedValue(c) === 17.25, 5000);
  await client.writeProperty(server, ao, PROP.presentValue, [{ type: REAL, value: 17.25 }], { priority: 8 });
  await change;
  check(true, 'a change of the present value is notified');

  console.log('ok');
  client.close();
}

main().catch((e) => fail(e && e.stack ? e.stack : String(e)));
