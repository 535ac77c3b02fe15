// The hand-written window's behaviour: the roll, the bonus box, the limit.
const $ = (id) => document.getElementById(id);
const whole = (text) => (/^ *[-+]?(\$[0-9a-f]+|0x[0-9a-f]+|[0-9]+)$/i.test(text) ? parseInt(text.replace('$', '0x'), text.includes('$') ? 16 : undefined) : NaN);
$('chkBonus').addEventListener('click', () => {
  const on = $('chkBonus').getAttribute('aria-checked') !== 'true';
  $('chkBonus').setAttribute('aria-checked', on);
  $('edBonus').hidden = !on;
  $('edBonus').value = on ? '' : '0';
});
$('btnRoll').addEventListener('click', () => {
  const sides = Math.abs(whole($('edNumberOfSides').value));
  const dice = whole($('edNumberOfDice').value);
  const bonus = whole($('edBonus').value);
  if (!sides || Number.isNaN(dice) || Number.isNaN(bonus)) {
    alert('Enter Whole Numbers Only Please...');
    return;
  }
  let total = bonus;
  for (let i = 0; i < dice; ++i) total += 1 + Math.floor(Math.random() * sides);
  $('lblTotal').textContent = String(total);
});
for (const id of ['edNumberOfSides', 'edNumberOfDice', 'edBonus']) {
  $(id).addEventListener('input', () => { $(id).value = Array.from($(id).value).slice(0, 3).join(''); });
}
$('edNumberOfSides').focus();
